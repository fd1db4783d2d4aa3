/*
 * Edits the case masters, lists of texts of which some carry a kana reading: the left grid chooses
 * a master, the right one shows its entries, and two boxes take a text to store. Left row r stands
 * for master r + 7, and master_ holds the number on show. Leaving a master, pressing Enter or
 * closing the window passes the boxes to kan_mst2_put, which stores a text and rereads the list
 * through kan_mst2_get. That reread also empties the boxes and the ticks, so work that still needs
 * either has to come before it.
 */
#include "masters/ui/KAN_MST2.h"

#include <algorithm>
#include <stdexcept>

#include "masters/case_masters.h"
#include "masters/general_masters.h"
#include "masters/pick_rows.h"
#include "masters/reading.h"
#include "platform/dao/errors.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/text/cp932.h"

namespace masters::ui {

namespace {

forms::FormRegistration<KAN_MST2> registrationOfKAN_MST2("KAN_MST2");

const char* const kKANMST2Title = "事例マスタメンテナンス";
constexpr int kReadingBytes = 200;  // 内容２ holds 100 characters

}  // namespace

KAN_MST2::KAN_MST2() : forms::Form("KAN_MST2", kKANMST2Title) {
    setSize(13500, 9000);
    auto& tb = SSActiveToolBars1;
    // The ids are plain string keys: the menus, the bands and the comparisons in Tool_Menu must
    // spell them exactly alike.
    tb.addTool("ID_基本マスタから読込", "基本マスタから読込");
    tb.addTool("ID_戻る", "戻る");
    tb.addTool("ID_全印On", "全印On");
    tb.addTool("ID_全印Off", "全印Off");
    tb.addTool("ID_データ削除", "行削除");
    tb.addTool("ID_所在ｶﾅ取得", "ｶﾅ取得");
    tb.addMenu("ID_ファイル", "ﾌｧｲﾙ(&F)", {"ID_基本マスタから読込", "ID_戻る"});
    tb.addMenu("ID_編集", "編集(&E)", {"ID_全印On", "ID_全印Off", "ID_データ削除"});
    tb.addBand("menu", {"ID_ファイル", "ID_編集"}, true);
    tb.addBand("tools", {"ID_戻る", "", "ID_データ削除", "", "ID_所在ｶﾅ取得"});
    tb.onCommand = [this](const std::string& id) { Tool_Menu(id); };

    Label1.add(0).setCaption("登録内容");
    Label1.add(1).setCaption("※登録内容を入力してリターンキーを叩いて下さい。");
    Label1.add(2).setCaption("※範囲指定　始点をｸﾘｯｸして、終点をShift＋ｸﾘｯｸ");
    Label1.add(3).setCaption("カナ");
    // The two entry boxes start at one edge.
    Label1[0].setSize(1000, 0);
    Label1[3].setSize(1000, 0);
    CSCmdBtn1.add(0).setCaption("全印On");
    CSCmdBtn1.add(1).setCaption("全印Off");
    ImText1.setImeMode(forms::ImeMode::On);
    ImText2.setImeMode(forms::ImeMode::On);
    ImText2.setMaxLength(kReadingBytes);

    // The catalogue: part of the window's design, row r = master r + 7.
    vaSpread1.setMaxCols(4);
    vaSpread1.setMaxRows(kCaseMasterRows);
    vaSpread1.SetText(1, 0, "項　　目");
    vaSpread1.SetText(2, 0, "Byte");
    vaSpread1.SetText(4, 0, "カナ");
    vaSpread1.setColWidth(1, 28);
    vaSpread1.setColWidth(2, 5);
    vaSpread1.setColWidth(4, 5);
    vaSpread1.setColHiddenAt(3, true);  // nothing reads the third column
    for (const auto& r : CaseMasterCatalogue()) {
        vaSpread1.SetText(1, r.row, std::string(r.name));
        if (r.bytes) vaSpread1.SetText(2, r.row, std::to_string(r.bytes));
        if (r.column3) vaSpread1.SetText(3, r.row, std::to_string(r.column3));
        if (r.kana) vaSpread1.SetText(4, r.row, std::to_string(r.kana));
        // Unlisted masters are hidden rather than left out, so the remaining rows keep their
        // numbers and r + 7 still holds.
        vaSpread1.setRowHiddenAt(r.row, !r.listed);
    }
    vaSpread1.setLocked(true);
    vaSpread1.setOperationMode(3);

    vaSpread2.setMaxCols(3);
    vaSpread2.setMaxRows(0);
    vaSpread2.SetText(1, 0, "印");
    vaSpread2.SetText(2, 0, "登録内容");
    vaSpread2.SetText(3, 0, "カナ");
    vaSpread2.setColWidth(1, 4);
    vaSpread2.setColWidth(3, 24);
    vaSpread2.setLocked(true);

    // Comes after the add calls above because it takes the addresses of the label and button
    // elements.
    buildLayout();

    onActivate = [this] {
        if (!activated_) firstActivation();
    };
    onQueryUnload = [this](bool& cancel, int) {
        // What is typed in the boxes goes into the master on show; a text the master refuses
        // keeps the window open with the text where it was.
        if (activated_ && !kan_mst2_put(master_, ImText1.text(), ImText2.text(), true)) cancel = true;
    };

    vaSpread1.onLeaveCell = [this](int, int, int, int newRow, bool& cancel) {
        // Moves made before firstActivation has finished, or onto the master already on show, must
        // not store or reload anything.
        if (!activated_ || newRow < 1 || newRow + 7 == master_) return;
        const CaseMasterRow* target = caseMasterRow(newRow + 7);
        if (!target || target->bytes == 0) {
            cancel = true;
            return;
        }
        // Storing comes first because loading empties the boxes. Going from row 2 to row 5 stores
        // into master 9, then loads 12; if either step fails, the move is cancelled and the list
        // stays on the old row.
        if (!kan_mst2_put(master_, ImText1.text(), ImText2.text(), true) || !kan_mst2_get(newRow + 7, false))
            cancel = true;
    };
    vaSpread2.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        // Kept for the click handler, whose Shift range needs both ends: leaving row 3 for row 7
        // lets a Shift+click tick 3 to 7.
        rowLeft_ = row;
        rowEntered_ = newRow;
    };
    vaSpread2.onCellClick = [this](int col, int row) {
        if (row < 1 || row > vaSpread2.MaxRows()) return;
        if (col == 1) {
            if (forms::ShiftPressed()) {
                // A range runs from the row left down to the row entered; upwards it marks nothing.
                if (rowLeft_ >= 1 && rowLeft_ <= rowEntered_)
                    for (int r = rowLeft_; r <= rowEntered_; ++r)
                        if (vaSpread2.GetText(1, r) != "1") vaSpread2.SetText(1, r, "1");
            } else {
                // A cell holding anything but "1", the blank of a fresh load included, counts as
                // unticked and becomes "1".
                vaSpread2.SetText(1, row, vaSpread2.GetText(1, row) == "1" ? "0" : "1");
            }
        }
        // The row's text goes into the entry boxes, to be changed and stored with Enter.
        readings_.set(vaSpread2.GetText(2, row), isReadingCaseMaster(master_) ? vaSpread2.GetText(3, row) : std::string());
    };
    vaSpread2.onGotFocus = [this] { vaSpread2.setImeOpen(true); };

    auto enterStores = [this](int& key, int) {
        if (key != forms::vbKeyReturn) return;
        // Clears the key so that Enter is used up here, even when the text is blank or refused.
        key = 0;
        kan_mst2_put(master_, ImText1.text(), ImText2.text(), true);
    };
    ImText1.onKeyDown = enterStores;
    ImText2.onKeyDown = enterStores;
    CSCmdBtn1.onClick([this](int i) { markAll(i == 0); });
}

void KAN_MST2::buildLayout() {
    SSPanel1.setGeometry(0, 0, 5800, 0);  // the whole catalogue, scroll bar included
    vaSpread1.setParent(&SSPanel1);
    row({&vaSpread1}, &SSPanel1);
    // rows.back() is the row just added, so this line must directly follow the row() call it
    // belongs to.
    layout(&SSPanel1).rows.back().expand = true;
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[0], &ImText1, &Label1[3], &ImText2, &Label1[1],
                                                                     &Label1[2], &CSCmdBtn1[0], &CSCmdBtn1[1], &vaSpread2})
        c->setParent(&SSPanel2);
    row({&Label1[0], &ImText1}, &SSPanel2);
    row({&Label1[3], &ImText2}, &SSPanel2);
    row({&Label1[1]}, &SSPanel2);
    row({&Label1[2], &CSCmdBtn1[0], &CSCmdBtn1[1]}, &SSPanel2);
    row({&vaSpread2}, &SSPanel2);
    layout(&SSPanel2).rows.back().expand = true;
    row({&SSActiveToolBars1});
    row({&SSPanel1, &SSPanel2});
    layout().rows.back().expand = true;
}

void KAN_MST2::Disp(int row) {
    first_ = row + 7;
    Show(true);
}

// Turns the requested number into a usable one, falling back to kFirstCaseMaster when it is too
// low, not in the catalogue or has no byte length. Disp(3) gives master 10, shown on row 10 - 7 =
// 3. activated_ is set after the cell move, so that move does not trigger a store.
void KAN_MST2::firstActivation() {
    int n = std::max(first_, kFirstCaseMaster);
    const CaseMasterRow* r = caseMasterRow(n);
    if (!r || r->bytes == 0) n = kFirstCaseMaster;
    kan_mst2_get(n, false);
    vaSpread1.setActiveCell(1, n - 7);
    vaSpread1.Action(forms::ActionGotoCell);
    activated_ = true;
    ImText1.setFocus();
}

int KAN_MST2::kan_mst2_init(int n) { return ensureCaseMaster(n); }

// Fits the boxes and the right grid to a master's byte length and blanks both. Widths follow the
// length between 12 and 60: 100 bytes give a box of 60 * 95 = 5700 and a column of 48, while 10
// bytes give 1140 and 12. The input limit remains the full length.
void KAN_MST2::kan_mst2_sp_init(int length, int readingFlag) {
    const int m = std::min(length, 60);
    const bool reading = readingFlag == 1;
    ImText1.setMaxLength(length);
    ImText1.setSize(std::max(m, 12) * 95, ImText1.geometry().height);
    {
        Form::Loading loading(*this);
        readings_.clear();
    }
    Label1[3].setVisible(reading);
    ImText2.setVisible(reading);
    SSActiveToolBars1.setToolEnabled("ID_所在ｶﾅ取得", reading);
    vaSpread2.setColHiddenAt(3, !reading);
    for (int r = 1; r <= vaSpread2.MaxRows(); ++r)
        for (int c = 1; c <= 3; ++c) vaSpread2.SetText(c, r, "");
    vaSpread2.setCol(1);
    vaSpread2.setRow(-1);
    vaSpread2.setCellType(forms::CellTypeCheckBox);
    vaSpread2.setTypeCheckCenter(true);
    vaSpread2.setCol(2);
    vaSpread2.setRow(-1);
    vaSpread2.setCellType(forms::CellTypeEdit);
    vaSpread2.setTypeMaxEditLen(length);
    vaSpread2.setColWidth(2, std::max(m * 0.8, 12.0));  // the heading stays readable on short masters
}

bool KAN_MST2::kan_mst2_get(int n, bool bKihon) {
    std::vector<MasterEntry> entries;
    int length = 0;
    try {
        // Both calls that can fail run before any member or control changes, so a failed load
        // leaves master_, the rows and the boxes as they were.
        length = kan_mst2_init(n);
        entries = readCaseMaster(n, bKihon);
    } catch (const dao::DaoError& e) {
        // The cause in words names the file; another error is told with it.
            const std::string words = forms::causeInWords(e);
            forms::MsgBox("マスタを読み込めませんでした。\r\n" + (words.empty() ? caseMasterPath(n) + "\r\n" + forms::errorWords(e) : words),
                      forms::vbExclamation);
        return false;
    } catch (const std::runtime_error& e) {
        if (!bKihon) throw;
        // No shipped copy to show: the master's own entries stay on show.
        forms::MsgBox(forms::errorWords(e), forms::vbExclamation);
        return false;
    }
    master_ = n;
    baseShown_ = bKihon;
    // The caption names the master's own file: stores and deletes always go there.
    setCaption(std::string(kKANMST2Title) + " [" + caseMasterPath(n) + "]");
    vaSpread2.setReDraw(false);
    // The row count is set before kan_mst2_sp_init, which blanks the existing rows; the entries
    // can be filled in only after it, or they would be wiped.
    vaSpread2.setMaxRows(static_cast<int>(entries.size()));
    kan_mst2_sp_init(length, isReadingCaseMaster(n) ? 1 : 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        vaSpread2.SetText(2, r, entries[i].text);
        if (isReadingCaseMaster(n)) vaSpread2.SetText(3, r, entries[i].reading);
    }
    vaSpread2.setActiveCell(1, static_cast<int>(entries.size()));
    vaSpread2.setReDraw(true);
    // The old row numbers belong to the replaced list; with rowLeft_ at 0 a Shift+click marks
    // nothing until another cell move is reported.
    rowLeft_ = rowEntered_ = 0;
    return true;
}

// True means that nothing stands in the way of going on, not that something was stored: a blank
// text or an unknown master passes untouched, even with a reading typed. False is returned only
// for a text that is too long.
bool KAN_MST2::kan_mst2_put(int n, const std::string& text, const std::string& reading, bool reload) {
    if (!caseMasterRow(n) || trimBlanks(text).empty()) return true;
    try {
        putCaseMasterText(n, text, isReadingCaseMaster(n) ? reading : std::string());
    } catch (const TextTooLong&) {
        // Refused before anything was stored; the screen stays as it is.
        forms::MsgBox(registrationFailedMessage(), forms::vbExclamation);
        return false;
    }
    // The result is ignored on purpose of the return value: the text is already stored, so a
    // failed reread does not count as a refusal. It reads the master's own file, which replaces a
    // base copy on show.
    if (reload) kan_mst2_get(n, false);
    return true;
}

// Collects the ticked texts, deletes them in one call and unticks the rows whose text is reported
// deleted. texts[i] and rows[i] describe the same row, so both must be filled together. The rows
// themselves stay in the grid until the caller reloads.
void KAN_MST2::kan_mst2_del(int n) {
    std::vector<std::string> texts;
    std::vector<int> rows;
    for (int r = 1; r <= vaSpread2.MaxRows(); ++r) {
        if (vaSpread2.GetText(1, r) != "1") continue;
        texts.push_back(vaSpread2.GetText(2, r));
        rows.push_back(r);
    }
    const auto deleted = deleteCaseMasterTexts(n, texts);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (std::find(deleted.begin(), deleted.end(), texts[i]) != deleted.end()) vaSpread2.SetText(1, rows[i], "0");
}

void KAN_MST2::markAll(bool on) {
    for (int r = 1; r <= vaSpread2.MaxRows(); ++r) vaSpread2.SetText(1, r, on ? "1" : "0");
}

void KAN_MST2::Tool_Menu(const std::string& id) {
    if (id == "ID_戻る") {
        close();
    } else if (id == "ID_全印On" || id == "ID_全印Off") {
        markAll(id == "ID_全印On");
    } else if (id == "ID_データ削除") {
        if (forms::MsgBox("印欄にチェックの入っている内容を削除しても良いですか？", forms::vbYesNo | forms::vbQuestion) !=
            forms::vbYes)
            return;
        kan_mst2_del(master_);
        // Besides dropping the deleted rows, this empties the boxes. A text clicked for deletion
        // is still in them and would otherwise be stored again on leaving the master or closing.
        kan_mst2_get(master_, false);
    } else if (id == "ID_基本マスタから読込") {
        if (master_ == 0) return;
        if (forms::MsgBox("基本マスタから読み込みます。\r\nよろしいですか？", forms::vbOKCancel | forms::vbQuestion) ==
            forms::vbCancel)
            return;
        kan_mst2_get(master_, true);
    } else if (id == "ID_所在ｶﾅ取得") {
        readingCommand();
    }
}

// Fetches the reading of each ticked row and stores it at once, row by row. If a later row stops
// the loop, the earlier ones remain stored and unticked, and no total is shown.
void KAN_MST2::readingCommand() {
    const int n = master_;
    if (!isReadingCaseMaster(n)) {
        forms::MsgBox("このマスタでは処理できません！", forms::vbExclamation);
        return;
    }
    int count = 0;
    for (int r = 1; r <= vaSpread2.MaxRows(); ++r) {
        if (vaSpread2.GetText(1, r) != "1") continue;
        // count is still 0 only at the first ticked row, so the question is asked once, and not at
        // all when nothing is ticked.
        if (count == 0 && forms::MsgBox("選択した行のカナを取得します。\r\nよろしいですか？",
                                        forms::vbOKCancel | forms::vbQuestion) == forms::vbCancel)
            return;
        std::string reading;
        try {
            // Cut to the 200 bytes that the reading box also accepts.
            reading = text::sjisLeft(KELMAR::GetKatakanaReading(vaSpread2.GetText(2, r)), kReadingBytes);
        } catch (const ReadingUnavailable&) {
            forms::MsgBox("カナを取得できませんでした。\r\n読み仮名の辞書(mecab-ipadic-utf8)が見つかりません。",
                          forms::vbExclamation);
            return;
        }
        vaSpread2.SetText(3, r, reading);
        // Stores without a reload, since rereading the list here would clear the ticks of the rows
        // still to be processed.
        if (!kan_mst2_put(n, vaSpread2.GetText(2, r), reading, false)) return;
        vaSpread2.SetText(1, r, "0");
        // The boxes may still hold this row with its former reading from the click that ticked it;
        // left there, that pair would be passed to the store again on leaving.
        readings_.clear();
        ++count;
    }
    if (count > 0)
        forms::MsgBox(std::to_string(count) + "件のデータを取得しました！", forms::vbInformation);
    else
        forms::MsgBox("取得したい行の印をつけて下さい！", forms::vbExclamation);
}

}  // namespace masters::ui
