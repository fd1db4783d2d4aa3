#include "masters/ui/SO_MST2.h"
#include "platform/forms/form_registry.h"

#include <algorithm>
#include <cstdio>

#include "masters/general_masters.h"
#include "masters/master_catalogue.h"
#include "masters/pick_rows.h"
#include "masters/reading.h"
#include "masters/ui/MST_001.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/text/cp932.h"

namespace masters::ui {

namespace {
forms::FormRegistration<SO_MST2> registrationOfSO_MST2("SO_MST2");
}  // namespace


namespace {

const char* const kSOMST2Title = "マスタメンテナンス";

std::string lineNumber(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);  // "###"
    return buf;
}

// What stood in the way of master n's file: in words where the user can put it right (a folder in
// its place, a file of another password, one that may not be written), else the file and the error.
std::string whyNot(int n, const std::exception& e) {
    const std::string words = forms::causeInWords(e);
    return words.empty() ? masterPath(n) + "\r\n" + e.what() : words;
}

// The width in twips the right side needs for the widest of the masters: the entry box of the
// longest texts beside its label, or the list of the widest columns with its row numbers, scroll
// bar and frame.
int widestRightSide() {
    int widest = 0;
    for (const auto& r : MasterCatalogue()) {
        if (r.number < 2) continue;
        const int m = std::min(r.bytes, 60);
        const double text = std::max(m * 0.9, 9.0);
        const int list = static_cast<int>(((r.lines ? 0 : 4) + text + (!r.lines && r.kana ? 24 : 0)) * 120);
        widest = std::max({widest, list, r.lines ? 0 : 1200 + m * 120});
    }
    return widest + 900;
}

int linesOf(int n) {
    const MasterCatalogueRow* row = catalogueRow(n);
    return row ? row->lines : 0;
}

}  // namespace

SO_MST2::SO_MST2() : forms::Form("SO_MST2", kSOMST2Title) {
    // Wide enough for every master from the start, and kept so: the buttons do not move under the
    // pointer as the user goes from master to master.
    setSize(std::max(13500, 6300 + widestRightSide() + 600), 9000);
    setKeepsItsSize(true);
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_戻る", "戻る");
    tb.addTool("ID_行挿入", "行挿入");
    tb.addTool("ID_行削除", "行削除");
    tb.addTool("ID_基本マスタから読込", "基本マスタから読込");
    tb.addTool("ID_所在ｶﾅ取得", "カナ取得");
    tb.addBand("tools", {"ID_戻る", "", "ID_行挿入", "ID_行削除", "", "ID_基本マスタから読込", "ID_所在ｶﾅ取得"});
    tb.onCommand = [this](const std::string& id) { onCommand(id); };

    Label1.add(0).setCaption("登録内容");
    Label1.add(1).setCaption("※登録内容を入力してリターンキーを叩いて下さい。");
    Label1.add(2).setCaption("※範囲指定　始点をｸﾘｯｸして、終点をShift＋ｸﾘｯｸ");
    Label1.add(3).setCaption("カナ");
    CSCmdBtn1.add(0).setCaption("全印On");
    CSCmdBtn1.add(1).setCaption("全印Off");
    ImText1.setImeMode(forms::ImeMode::On);
    ImText2.setImeMode(forms::ImeMode::On);

    // The catalogue: fixed content, one row per master.
    vaSpread1.setMaxCols(4);
    vaSpread1.setMaxRows(kMasterCount);
    vaSpread1.SetText(1, 0, "項目");
    vaSpread1.SetText(2, 0, "Byte");
    vaSpread1.SetText(3, 0, "行数");
    vaSpread1.SetText(4, 0, "カナ");
    vaSpread1.setColWidth(1, 28);
    for (int c = 2; c <= 4; ++c) vaSpread1.setColWidth(c, 5);
    for (const auto& r : MasterCatalogue()) {
        vaSpread1.SetText(1, r.number, std::string(r.name));
        if (r.bytes) vaSpread1.SetText(2, r.number, std::to_string(r.bytes));
        if (r.lines) vaSpread1.SetText(3, r.number, std::to_string(r.lines));
        if (r.kana) vaSpread1.SetText(4, r.number, std::to_string(r.kana));
    }
    vaSpread1.setLocked(true);
    vaSpread1.setOperationMode(3);

    vaSpread2.setMaxCols(3);
    vaSpread2.SetText(1, 0, "印");
    vaSpread2.SetText(2, 0, "登録内容");
    vaSpread2.SetText(3, 0, "カナ");
    vaSpread2.setColWidth(1, 4);
    vaSpread2.setColWidth(3, 24);

    buildLayout();

    onActivate = [this] {
        if (!activated_) firstActivation();
    };
    onQueryUnload = [this](bool& cancel, int) {
        if (activated_ && !saveOnLeaving() && !forms::CloseWithoutSaving()) cancel = true;
    };
    onResize = [] {};

    vaSpread1.onLeaveCell = [this](int, int, int, int newRow, bool& cancel) {
        if (!activated_ || newRow < 1 || newRow == bound_) return;
        // The catalogue stays on the master on show until the next one is on screen.
        cancel = true;
        if (newRow == 1) {
            // The appraisers have a register of their own, with its own screen.
            MST_001 appraisers;
            appraisers.Show(true);
            appraisers.Unload();
            return;
        }
        if (saveOnLeaving() && SO_MST2_get(newRow, false)) cancel = false;
    };
    vaSpread2.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        rangeStart_ = row;
        rangeEnd_ = newRow;
    };
    vaSpread2.onCellClick = [this](int col, int row) {
        const int n = currentMaster();
        if (linesOf(n) != 0 || row < 1 || row > vaSpread2.MaxRows()) return;
        if (col == 1) {
            if (forms::ShiftPressed()) {
                // A range runs from the row left down to the row clicked; upwards it ticks nothing.
                if (rangeStart_ >= 1 && rangeStart_ <= rangeEnd_)
                    for (int r = rangeStart_; r <= rangeEnd_; ++r)
                        if (vaSpread2.GetText(1, r) != "1") vaSpread2.SetText(1, r, "1");
            } else {
                vaSpread2.SetText(1, row, vaSpread2.GetText(1, row) == "1" ? "0" : "1");
            }
        }
        // The row's text goes into the entry boxes, to be changed and confirmed with Enter.
        readings_.set(vaSpread2.GetText(2, row), isReadingMaster(n) ? vaSpread2.GetText(3, row) : std::string());
        entryShown();
    };
    vaSpread2.onGotFocus = [this] { vaSpread2.setImeOpen(true); };

    auto enterSaves = [this](int& key, int) {
        if (key != forms::vbKeyReturn) return;
        key = 0;
        SO_MST2_put(currentMaster(), ImText1.text(), ImText2.text(), true);
    };
    ImText1.onKeyDown = enterSaves;
    ImText2.onKeyDown = enterSaves;
    CSCmdBtn1.onClick([this](int i) { tickAll(i == 0); });
}

void SO_MST2::buildLayout() {
    SSPanel1.setGeometry(0, 0, 6300, 0);  // the whole catalogue, scroll bar included
    vaSpread1.setParent(&SSPanel1);
    row({&vaSpread1}, &SSPanel1);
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

void SO_MST2::Disp(int N) {
    first_ = N;
    Show(true);
}

void SO_MST2::firstActivation() {
    const int n = first_ >= 2 && first_ <= kMasterCount ? first_ : 2;
    SO_MST2_get(n, false);
    vaSpread1.setActiveCell(1, n);
    activated_ = true;
    ImText1.setFocus();
}

std::optional<forms::Form::RecordOnScreen> SO_MST2::recordOnScreen() const {
    if (bound_ == 0) return std::nullopt;
    const std::string& c = caption();
    const std::size_t open = c.find(" ["), close = c.rfind(']');
    const std::string file = open != std::string::npos && close > open ? c.substr(open + 2, close - open - 2) : c;
    return RecordOnScreen{std::to_string(bound_) + " " + masterPath(bound_), std::to_string(vaSpread1.ActiveRow()) + " " + file};
}

void SO_MST2::entryShown() {
    shownText_ = ImText1.text();
    shownReading_ = ImText2.text();
}

bool SO_MST2::saveOnLeaving() {
    if (bound_ == 0) return true;
    if (linesOf(bound_) == 0 && ImText1.text() == shownText_ && ImText2.text() == shownReading_) return true;
    return SO_MST2_put(bound_, ImText1.text(), ImText2.text(), true);
}

int SO_MST2::SO_MST2_init(int N) {
    const int bytes = ensureGeneralMaster(N);
    SSActiveToolBars1.setToolEnabled("ID_行挿入", linesOf(N) != 0);
    return bytes;
}

void SO_MST2::SO_MST2_sp_init(int mstlen, int LineLen, int readingFlag) {
    const int m = std::min(mstlen, 60);
    SSActiveToolBars1.setToolEnabled("ID_所在ｶﾅ取得", false);
    vaSpread2.setColWidth(2, std::max(m * 0.9, 9.0));  // the heading stays readable on short masters
    const bool lined = LineLen != 0;
    for (int i : {0, 1, 2}) Label1[i].setVisible(!lined);
    ImText1.setVisible(!lined);
    CSCmdBtn1[0].setVisible(!lined);
    CSCmdBtn1[1].setVisible(!lined);
    const bool reading = !lined && readingFlag == 1;
    ImText2.setVisible(reading);
    Label1[3].setVisible(reading);
    {
        Form::Loading loading(*this);
        readings_.clear();
    }
    for (int r = 1; r <= vaSpread2.MaxRows(); ++r)
        for (int c = 1; c <= 3; ++c) vaSpread2.SetText(c, r, "");
    for (int r = 1; r <= vaSpread2.MaxRows(); ++r) {
        vaSpread2.setCellProp(2, r, forms::CellProp::CellType, static_cast<long>(forms::CellTypeEdit));
        vaSpread2.setCellProp(2, r, forms::CellProp::MaxEditLen, static_cast<long>(mstlen));
    }
    if (lined) {
        vaSpread2.setLocked(false);
        vaSpread2.setColHiddenAt(1, true);
        vaSpread2.setColHiddenAt(3, true);
        vaSpread2.setEditEnterAction(2);
        vaSpread2.setFocus();
    } else {
        if (reading) SSActiveToolBars1.setToolEnabled("ID_所在ｶﾅ取得", true);
        vaSpread2.setLocked(true);
        vaSpread2.setColHiddenAt(1, false);
        vaSpread2.setColHiddenAt(3, !reading);
        ImText1.setMaxLength(mstlen);
        ImText1.setSize(m * 120, ImText1.geometry().height);
        for (int r = 1; r <= vaSpread2.MaxRows(); ++r) {
            vaSpread2.setCellProp(1, r, forms::CellProp::CellType, static_cast<long>(forms::CellTypeCheckBox));
            vaSpread2.setCellProp(1, r, forms::CellProp::CheckCenter, 1L);
        }
        ImText1.setFocus();
    }
}

bool SO_MST2::SO_MST2_get(int N, bool bKihon) {
    const MasterCatalogueRow* row = catalogueRow(N);
    if (!row || N < 2) {
        forms::MsgBox(row ? "「" + std::string(row->name) + "」はこの画面では編集できません。" : "そのマスタはありません。",
                      forms::vbExclamation);
        return false;
    }
    // Everything is read before the screen changes.
    const int lines = linesOf(N);
    int mstlen = 0;
    std::vector<MasterEntry> entries;
    std::vector<std::string> texts, stored;
    try {
        mstlen = ensureGeneralMaster(N);
        if (lines == 0) {
            entries = readFreeMaster(N);
        } else {
            stored = readLinedMaster(N, false);
            texts = bKihon ? readLinedMaster(N, true) : stored;
        }
    } catch (const std::exception& e) {
        forms::MsgBox("マスタ「" + std::string(row->name) + "」を読み込めませんでした。\r\n" + whyNot(N, e),
                      forms::vbExclamation);
        return false;
    }
    bound_ = N;
    storedLines_ = std::move(stored);
    SSActiveToolBars1.setToolEnabled("ID_行挿入", lines != 0);
    setCaption(std::string(kSOMST2Title) + " [" + masterPath(N) + "]");
    vaSpread2.setReDraw(false);
    if (lines == 0) {
        vaSpread2.setMaxRows(static_cast<int>(entries.size()));
        SO_MST2_sp_init(mstlen, 0, isReadingMaster(N) ? 1 : 0);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            vaSpread2.SetText(2, r, entries[i].text);
            if (isReadingMaster(N)) vaSpread2.SetText(3, r, entries[i].reading);
        }
        vaSpread2.setActiveCell(1, static_cast<int>(entries.size()));
    } else {
        vaSpread2.setMaxRows(lines);
        SO_MST2_sp_init(mstlen, lines, 0);
        for (int i = 1; i <= lines; ++i) vaSpread2.SetText(2, i, texts[static_cast<std::size_t>(i - 1)]);
        vaSpread2.setActiveCell(2, 1);
    }
    entryShown();
    vaSpread2.setReDraw(true);
    return true;
}

bool SO_MST2::SO_MST2_put(int N, const std::string& text, const std::string& reading, bool bLoad) {
    if (N == 0) return false;
    const int lines = linesOf(N);
    // A lined master takes the lines on screen only when they are its own.
    if (lines != 0 && N != bound_) return false;
    try {
        SO_MST2_init(N);
        if (lines == 0) {
            if (trimBlanks(text).empty()) {
                if (bLoad) SO_MST2_get(N, false);
                return true;
            }
            putMasterText(N, text, reading);
        } else {
            std::vector<std::string> texts;
            for (int i = 1; i <= lines; ++i) texts.push_back(vaSpread2.GetText(2, i));
            // Lines as the file holds them are not written again.
            if (texts == storedLines_) return true;
            writeLinedMaster(N, texts);
            storedLines_ = texts;
        }
    } catch (const TextTooLong&) {
        // Refused before anything was stored; the screen stays as it is.
        forms::MsgBox(registrationFailedMessage(), forms::vbExclamation);
        return false;
    } catch (const std::exception& e) {
        forms::MsgBox("マスタに保存できませんでした。\r\n" + whyNot(N, e), forms::vbExclamation);
        return false;
    }
    if (bLoad) SO_MST2_get(N, false);
    return true;
}

void SO_MST2::SO_MST2_del(int N) {
    std::vector<std::string> texts;
    std::vector<int> rows;
    for (int r = 1; r <= vaSpread2.MaxRows(); ++r) {
        if (vaSpread2.GetText(1, r) != "1") continue;
        texts.push_back(vaSpread2.GetText(2, r));
        rows.push_back(r);
    }
    const auto deleted = deleteMasterTexts(N, texts);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (std::find(deleted.begin(), deleted.end(), texts[i]) != deleted.end()) vaSpread2.SetText(1, rows[i], "0");
}

void SO_MST2::tickAll(bool on) {
    for (int r = 1; r <= vaSpread2.MaxRows(); ++r) vaSpread2.SetText(1, r, on ? "1" : "0");
}

void SO_MST2::onCommand(const std::string& id) {
    const int n = currentMaster();
    const int lines = linesOf(n);
    if (id == "ID_戻る") {
        close();
    } else if (id == "ID_行挿入") {
        if (lines == 0) return;
        const int r = vaSpread2.ActiveRow();
        if (r < 1 || r > lines) return;
        if (forms::MsgBox(lineNumber(r) + "行目に行を挿入しても良いですか", forms::vbOKCancel) != forms::vbOK) return;
        for (int i = lines; i > r; --i) vaSpread2.SetText(2, i, vaSpread2.GetText(2, i - 1));
        vaSpread2.SetText(2, r, "");
    } else if (id == "ID_行削除") {
        if (lines != 0) {
            const int r = vaSpread2.ActiveRow();
            if (r < 1 || r > lines) return;
            if (forms::MsgBox(lineNumber(r) + "行目を削除しても良いですか", forms::vbOKCancel) != forms::vbOK) return;
            for (int i = r; i < lines; ++i) vaSpread2.SetText(2, i, vaSpread2.GetText(2, i + 1));
            vaSpread2.SetText(2, lines, "");
        } else {
            // Nothing ticked: nothing to ask about (a click meant for another button asks nothing).
            bool ticked = false;
            for (int r = 1; r <= vaSpread2.MaxRows() && !ticked; ++r) ticked = vaSpread2.GetText(1, r) == "1";
            if (!ticked) {
                forms::MsgBox("削除したい行の印をつけて下さい！", forms::vbExclamation);
                return;
            }
            if (forms::MsgBox("印欄にチェックの入っている内容を削除しても良いですか？",
                              forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
                return;
            SO_MST2_del(n);
            SO_MST2_get(n, false);
        }
    } else if (id == "ID_基本マスタから読込") {
        if (n < 2) return;
        if (forms::MsgBox("基本マスタから読み込みます。\r\nよろしいですか？", forms::vbOKCancel | forms::vbQuestion) ==
            forms::vbCancel)
            return;
        // Each way the command ends says what it did: the lines read, the base copy missing, or a
        // master without lines read again from its own file.
        if (lines != 0 && !hasBaseCopy(n)) {
            forms::MsgBox("基本マスタが見つかりません。\r\n" + baseCopyPath(n), forms::vbExclamation);
            return;
        }
        SO_MST2_get(n, true);
        int filled = 0;  // the lines the base copy gives words for, not the master's line count
        for (int r = 1; r <= lines; ++r) filled += vaSpread2.GetText(2, r).empty() ? 0 : 1;
        if (lines != 0)
            forms::MsgBox("基本マスタから" + std::to_string(filled) +
                              "件を読み込みました。\r\n別のマスタを選ぶか、画面を閉じたときに保存されます。",
                          forms::vbInformation);
        else
            forms::MsgBox("このマスタは行の決まったマスタではないため、\r\n登録内容を読み直しました。", forms::vbInformation);
    } else if (id == "ID_所在ｶﾅ取得") {
        readingCommand();
    }
}

void SO_MST2::readingCommand() {
    const int n = currentMaster();
    if (!isReadingMaster(n)) {
        forms::MsgBox("このマスタでは処理できません！", forms::vbExclamation);
        return;
    }
    int count = 0;
    for (int r = 1; r <= vaSpread2.MaxRows(); ++r) {
        if (vaSpread2.GetText(1, r) != "1") continue;
        if (count == 0 && forms::MsgBox("選択した行のカナを取得します。\r\nよろしいですか？",
                                        forms::vbOKCancel | forms::vbQuestion) == forms::vbCancel)
            return;
        std::string reading;
        try {
            reading = text::sjisLeft(KELMAR::GetKatakanaReading(vaSpread2.GetText(2, r)), 200);
        } catch (const ReadingUnavailable&) {
            forms::MsgBox("カナを取得できませんでした。\r\n読み仮名の辞書(mecab-ipadic-utf8)が見つかりません。",
                          forms::vbExclamation);
            return;
        }
        vaSpread2.SetText(3, r, reading);
        SO_MST2_put(n, vaSpread2.GetText(2, r), reading, false);
        vaSpread2.SetText(1, r, "0");
        readings_.clear();
        entryShown();
        ++count;
    }
    if (count > 0)
        forms::MsgBox(std::to_string(count) + "件のデータを取得しました！", forms::vbInformation);
    else
        forms::MsgBox("取得したい行の印をつけて下さい！", forms::vbExclamation);
}

}  // namespace masters::ui
