/*
 * Edits code lists one at a time in a grid with a fixed number of rows, falling back on rows built
 * into the program where a list has no database yet. Moving to another row of the list grid first
 * runs put on the list on show, then get on the new one; closing the window runs put once more.
 * no_ names the list the editor holds, shown_ is the snapshot put compares the grid with, and
 * forceSave_ makes put write even when the two agree. The first list is loaded by Form_Activate,
 * and until then the save paths do nothing.
 */
#include "masters/ui/code_table_screen.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/cla_spread.h"
#include "masters/db_access.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/text/decimal_text.h"

namespace masters::ui {

namespace {

constexpr int kRows = codes::kCodeTableRows;
constexpr double kCodeTableScreenRowHeight = 11.59;

std::string rowNumber(int r) { return std::to_string(r); }  // "###"

// コード as the editor shows it ("####": 0 shows nothing).
std::string codeTextOfCodeTableScreen(double code) {
    if (code == 0) return {};
    return text::FixedDecimals(code, 0);
}

}  // namespace

// The title is copied into the base class and only then moved into title_: bases are initialised
// before members, so moving it into the base would hand title_ an already moved-from string.
// title_ stays the bare title, because get builds each caption from it.
CodeTableScreen::CodeTableScreen(std::string name, std::string title, int firstRow, Widths widths)
    : forms::Form(std::move(name), title), title_(std::move(title)), firstRow_(firstRow) {
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_戻る", "戻る");
    tb.addTool("ID_行挿入", "行挿入");
    tb.addTool("ID_行削除", "行削除");
    tb.addTool("ID_基本マスタから読込", "基本マスタから読込");
    tb.addToggle("ID_範囲指定ﾓｰﾄﾞ", "範囲指定ﾓｰﾄﾞ");
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_基本マスタから読込", "", "ID_戻る"});
    tb.addMenu("ID_編集", "編集(&E)", {"ID_行挿入", "ID_行削除", "", "ID_範囲指定ﾓｰﾄﾞ"});
    tb.addBand("ﾒﾆｭｰﾊﾞｰ", {"ID_ﾌｧｲﾙ", "ID_編集"}, true);
    tb.addBand("tools", {"ID_戻る", "", "ID_行挿入", "ID_行削除"});
    tb.onCommand = [this](const std::string& id) { RunToolCommand(id); };

    SSPanel3.setCaption("※この内容は、国土交通省の統一コードです。基本的には修正や追加はしないでください。");

    core::ClaSpread spd;
    spd.StartObject(vaSpread2);
    // gridRows, showRows and shiftRows rely on this column order: code, text, hyoka, kanpo. Only
    // the code column is a number cell.
    vaSpread2.setMaxCols(4);
    vaSpread2.setMaxRows(kRows);
    spd.CellValue(1, 0, "ｺｰﾄﾞ");
    spd.CellValue(2, 0, "内　　容");
    spd.CellValue(3, 0, "鑑定評価書等");
    spd.CellValue(4, 0, "官報公示");
    spd.SetupCellTypeFloat(1, -1, 1, "9999", "0", 0, false, false);
    spd.SetupCellTypeEdit(2, -1, 0, 40, 6, 1, false);
    spd.SetupCellTypeEdit(3, -1, 0, 20, 6, 1, false);
    spd.SetupCellTypeEdit(4, -1, 0, 20, 6, 1, false);
    spd.ColWidth(1, widths.code);
    spd.ColWidth(2, widths.text);
    spd.ColWidth(3, widths.hyoka);
    spd.ColWidth(4, widths.kanpo);
    vaSpread2.setEditModePermanent(true);
    spd.EndObject();

    vaSpread1.setLocked(true);
    vaSpread1.setOperationMode(3);
    buildLayout();

    // Form_Load is pure virtual in this class, so the constructor only stores a call to it. A
    // direct call from here could not reach the derived class, which is not constructed yet.
    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    onResize = [this] { Form_Resize(); };
    onQueryUnload = [this](bool& cancel, int) { Form_Unload(cancel); };

    // Leaving row 3 for row 5 runs put(3), then get(5). The order matters because put takes its
    // rows from the editor, which get overwrites. Moves within the current row, or to no row at
    // all, are ignored, as is the cursor placement in Form_Activate, since activated_ is still
    // false then.
    vaSpread1.onLeaveCell = [this](int, int, int, int newRow, bool& cancel) {
        if (!activated_ || newRow < 1 || newRow == no_) return;
        if (!put(no_)) {
            cancel = true;  // the edits stay on screen
            return;
        }
        get(newRow, false);
        if (refocusEditor_) vaSpread2.setFocus();
    };
}

void CodeTableScreen::buildLayout() {
    vaSpread1.setParent(&SSPanel1);
    row({&vaSpread1}, &SSPanel1);
    // expand applies to the row added last, so it has to be set straight after the grid's row()
    // call. In SSPanel2 the note is added first, which leaves the spare height to the editor.
    layout(&SSPanel1).rows.back().expand = true;
    SSPanel3.setParent(&SSPanel2);
    vaSpread2.setParent(&SSPanel2);
    row({&SSPanel3}, &SSPanel2);
    row({&vaSpread2}, &SSPanel2);
    layout(&SSPanel2).rows.back().expand = true;
    row({&SSActiveToolBars1});
    row({&SSPanel1, &SSPanel2});
    layout().rows.back().expand = true;
}

std::string CodeTableScreen::workingPath(int no) const {
    return QvGlobal::AddPathSeparator(core::folders().UnifiedCodeFolder) + fileName(no);
}

std::string CodeTableScreen::basePath(int no) const {
    return QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "Kihon/CODE/" + fileName(no);
}

// Creation goes by DBNAME and not through db, so init can pass a Database it has not opened. With
// an INITFLG other than 1 the call only closes db.
void CodeTableScreen::INIT_CODE(int INITFLG, int, const std::string& DBNAME, dao::Database& db) {
    if (INITFLG == 1) codes::createCodeDatabase(DBNAME);
    KELMAR::CloseDatabase(db);
}

// The question whether to close without saving comes up only after put has failed. A refused close
// returns before ReleaseContext, so the editor keeps its input context while the window stays
// open.
void CodeTableScreen::Form_Unload(bool& cancel) {
    if (activated_ && !put(no_) && !forms::CloseWithoutSaving()) {
        cancel = true;
        return;
    }
    ime_.ReleaseContext();
}

// The body runs once. A later activation must not call get again, as that would overwrite edits
// still in the grid.
void CodeTableScreen::Form_Activate() {
    if (activated_) return;
    no_ = firstRow_;
    ime_.SetContext(vaSpread2);
    vaSpread1.setActiveCell(1, no_);
    get(no_, false);
    activated_ = true;
    vaSpread2.setFocus();
}

CodeTableScreen::GridRows CodeTableScreen::gridRows() const {
    // The grid counts from 1 and the array from 0: column 1 of row 1 becomes rows[0][0]. The cells
    // are taken as displayed text, so put's comparison is one of texts, not of numbers.
    GridRows rows(kRows);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= 4; ++c) rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] = vaSpread2.GetText(c, r);
    return rows;
}

void CodeTableScreen::showRows(const std::vector<codes::CodeTableRow>& rows) {
    // Rows beyond the grid's last are dropped. A shorter list leaves the remaining grid rows as
    // they are, which is why get empties the grid beforehand.
    for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(kRows); ++i) {
        const int r = static_cast<int>(i) + 1;
        vaSpread2.SetText(1, r, codeTextOfCodeTableScreen(rows[i].code));
        vaSpread2.SetText(2, r, rows[i].text);
        vaSpread2.SetText(3, r, rows[i].hyoka);
        vaSpread2.SetText(4, r, rows[i].kanpo);
    }
}

void CodeTableScreen::get(int no, bool bKihon) {
    vaSpread2.setReDraw(false);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= 4; ++c) vaSpread2.SetText(c, r, "");
    no_ = no;
    // The caption names the working database even when the base copy is read, because that is
    // where put will store the rows.
    setCaption(title_ + " [" + workingPath(no) + "]");
    const std::string source = findFile(bKihon ? basePath(no) : workingPath(no));
    if (source.empty()) {
        // No database (or no base copy): the list as the program has it built in.
        showRows(builtInRows(no));
    } else if (bKihon) {
        try {
            showRows(codes::readCodeRows(source));  // the base copy is only read
        } catch (const dao::DaoError& e) {
            QvGlobal::ShowFatalError(e.number(), e.description());
        }
    } else {
        dao::Database db;
        try {
            if (KELMAR::OpenDatabase(db, source)) showRows(codes::readCodeRows(db));
        } catch (const dao::DaoError& e) {
            QvGlobal::ShowFatalError(e.number(), e.description());
        }
        KELMAR::CloseDatabase(db);
    }
    // The snapshot is read back from the grid and not taken from the database, so a text the cells
    // show differently from the stored one does not count as an edit.
    shown_ = gridRows();
    // Right after a load the grid equals shown_, so without this flag put would skip rows taken
    // from the base copy.
    forceSave_ = bKihon;
    vaSpread2.setActiveCell(1, 1);
    vaSpread2.setReDraw(true);
}

void CodeTableScreen::init(int no) {
    const std::string folder = core::folders().UnifiedCodeFolder;
    if (!QvGlobal::FolderExists(folder)) ensureFolder(folder);
    const std::string path = workingPath(no);
    if (findFile(path).empty()) {
        dao::Database db;
        INIT_CODE(1, 1, path, db);
    }
}

// True also means that there was nothing to write. The rows come from the grid whatever number is
// passed, so `no` must be the list on show.
bool CodeTableScreen::put(int no) {
    if (no == 0) return true;
    const GridRows rows = gridRows();
    if (!forceSave_ && rows == shown_) return true;
    std::vector<codes::CodeTableRow> out;
    for (const auto& r : rows) out.push_back({QvGlobal::LeadingNumber(r[0]), r[1], r[2], r[3]});
    try {
        init(no);
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(forms::errorNumber(e), e.what());
        return false;
    }
    dao::Database db;
    // Stays false when the database does not open or the write throws, so the snapshot is renewed
    // only after a completed write. The next put then still sees the edits as unsaved.
    bool saved = false;
    try {
        if (KELMAR::OpenDatabase(db, findFile(workingPath(no)))) {
            codes::writeCodeRows(db, out);
            saved = true;
        }
    } catch (const dao::DaoError& e) {
        QvGlobal::ShowFatalError(e.number(), e.description());
    }
    KELMAR::CloseDatabase(db);
    if (saved) confirmRowsChanged();
    return saved;
}

void CodeTableScreen::confirmRowsChanged() {
    shown_ = gridRows();
    forceSave_ = false;
}

void CodeTableScreen::shiftRows(int from, int by) {
    // Moves the rows from `from` on down (by 1) or up (by -1); the row left free is emptied.
    if (by > 0) {
        // Copies from the bottom up so that each row is read before it is overwritten. With from =
        // 3, row 50 takes 49 and so on until row 4 takes 3; then row 3 is emptied.
        for (int r = kRows; r > from; --r)
            for (int c = 1; c <= 4; ++c) vaSpread2.SetText(c, r, vaSpread2.GetText(c, r - 1));
        for (int c = 1; c <= 4; ++c) vaSpread2.SetText(c, from, "");
    } else {
        // Copies from the top down for the same reason. With from = 3, row 3 takes 4 and so on
        // until row 49 takes 50; then row 50 is emptied.
        for (int r = from; r < kRows; ++r)
            for (int c = 1; c <= 4; ++c) vaSpread2.SetText(c, r, vaSpread2.GetText(c, r + 1));
        for (int c = 1; c <= 4; ++c) vaSpread2.SetText(c, kRows, "");
    }
    vaSpread2.setRowHeight(-1, kCodeTableScreenRowHeight);
}

// Inserting and deleting change only the grid; the database follows at the next put.
void CodeTableScreen::RunToolCommand(const std::string& id) {
    if (id == "ID_戻る") {
        close();
    } else if (id == "ID_行挿入") {
        const int r = vaSpread2.ActiveRow();
        if (r < 1 || r > kRows) return;
        if (forms::MsgBox(rowNumber(r) + "行目に行を挿入しても良いですか？", forms::vbOKCancel | forms::vbQuestion) !=
            forms::vbOK)
            return;
        bool lastUsed = false;
        for (int c = 1; c <= 4; ++c) lastUsed = lastUsed || !vaSpread2.GetText(c, kRows).empty();
        if (lastUsed) {
            // The row pushed off the end would be lost.
            forms::MsgBox(rowNumber(kRows) + "行目が使われているため、行を挿入できません。", forms::vbExclamation);
            return;
        }
        shiftRows(r, 1);
    } else if (id == "ID_行削除") {
        const int r = vaSpread2.ActiveRow();
        if (r < 1 || r > kRows) return;
        if (forms::MsgBox(rowNumber(r) + "行目を削除しても良いですか？", forms::vbOKCancel | forms::vbQuestion) !=
            forms::vbOK)
            return;
        shiftRows(r, -1);
    } else if (id == "ID_範囲指定ﾓｰﾄﾞ") {
        // The tool's tick is the reverse of permanent edit mode: with editing on, a click turns
        // editing off and ticks the tool.
        const bool selecting = vaSpread2.EditModePermanent();
        vaSpread2.setEditModePermanent(!selecting);
        SSActiveToolBars1.setToolChecked("ID_範囲指定ﾓｰﾄﾞ", selecting);
    } else if (id == "ID_基本マスタから読込") {
        if (no_ == 0) return;
        if (forms::MsgBox("基本マスタから読み込みます。\nよろしいですか？", forms::vbOKCancel | forms::vbQuestion) ==
            forms::vbCancel)
            return;
        get(no_, true);
    }
}

}  // namespace masters::ui
