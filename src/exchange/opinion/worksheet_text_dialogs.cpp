// SO_OPT_TXTCOPY and SO_OPT_TXTREST: the worksheet's text copy to a folder and its restore.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/base/window_pos.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "exchange/opinion/SO_OPT_11_CsvImp.h"
#include "exchange/opinion/SO_WizOpt11_IN.h"
#include "exchange/opinion/SO_WizOpt11_OUT.h"
#include "exchange/opinion/worksheet_exchange_dialogs.h"
#include "exchange/opinion/worksheet_text_copy.h"
#include "exchange/opinion_exchange.h"
#include "opinion/SO_OPT_04.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/older_worksheets.h"
#include "opinion/worksheet_columns.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/shell/disk.h"
#include "platform/shell/files.h"
#include "platform/shell/replacement.h"
#include "platform/shell/safe_file.h"
#include "platform/shell/trash.h"
#include "platform/text/cp932.h"
#include "store/creator.h"
#include "store/page_databases.h"
#include "store/transaction.h"
#include "tables/hjn_text.h"
#include "platform/text/whole_number.h"

namespace opinion_exchange {

namespace {

// The copy and the restore dialog share this setting and both write it when they unload, so the
// folder last used in one is offered by the other. With no setting and no last drive the text
// stays empty rather than becoming a bare separator.
std::string startFolder() {
    std::string folder = KELMAR::ReadKelmarIni("Path", "BackupRestore");
    if (folder.empty()) folder = KELMAR::LoadLastDrive();
    return folder.empty() ? folder : QvGlobal::AddPathSeparator(folder);
}

// Browsing starts from the folder in the box only if that folder exists; an empty choice leaves
// the box as it was.
void chooseFolder(forms::Form& owner, forms::TextBox& box) {
    const std::string cur = box.text();
    const std::string chosen = !cur.empty() && QvGlobal::FolderExists(cur) ? QvGlobal::BrowseFolderFrom(&owner, "", cur, 1)
                                                                          : QvGlobal::ChooseFolder(&owner);
    if (!chosen.empty()) box.setText(chosen);
}

// Tries the grid as element 0 of a control array first, then under index -1. The result is null
// when the form is null, has no such control or holds another kind of control there, so callers
// have to test it.
forms::Grid* gridOf(forms::Form* f) {
    if (!f) return nullptr;
    forms::Control* c = f->find("vaSpread1", 0);
    if (!c) c = f->find("vaSpread1", -1);
    return dynamic_cast<forms::Grid*>(c);
}

std::string count4(int n) { return std::to_string(n); }  // "####" and "###0" print no blanks

// A step of the copy that failed, with its cause where one is known: OK tries it again, Cancel gives up.
bool retry(int number, const std::string& cause = {}) { return QvGlobal::AskRetryFileStep(number, {"オープンエラー"}, cause); }

// The last row holding a value (an unticked check box is none).
int lastDataRow(const forms::Grid& g) {
    // Searches upward and stops at the first row with a value, so blank rows in between do not
    // count as the end. A row whose only content is an unticked box is passed over, but one with a
    // ticked box is not. The result is 0 for an empty grid.
    for (int r = g.MaxRows(); r >= 1; --r)
        for (int col = 1; col <= g.MaxCols(); ++col) {
            const std::string* v = g.storedValue(col, r);
            if (!v || v->empty() || (*v == "0" && g.cellType(col, r) == forms::CellTypeCheckBox)) continue;
            return r;
        }
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// SO_OPT_TXTCOPY

SO_OPT_TXTCOPY::SO_OPT_TXTCOPY() : Form("SO_OPT_TXTCOPY", "ファイル複写") {
    setDialog(true);
    setSize(7800, 4200);
    Label1.add(0).setCaption(" ファイル複写");
    ImText1.add(0);
    Command1.add(0).setCaption("参照(&R)...");
    cmdExp.setCaption("...");
    cmdExp.setToolTip("フォルダ／ドライブの内容を表示します");
    Frame1.setCaption("ファイル形式");
    SSOption1.add(0).setCaption("Ｈ28");
    SSOption1[0].setParent(&Frame1);
    SSOption1[0].setValue(true);
    CSCmdBtn1.add(0).setCaption("複写開始");
    CSCmdBtn1.add(1).setCaption("キャンセル");
    CSCmdBtn1[1].setCancel(true);
    row({&Label1[0], forms::stretch()});
    row({forms::caption("複写先：", 900), &ImText1[0], &Command1[0], &cmdExp});
    row({&SSOption1[0]}, &Frame1);
    row({&Frame1, forms::stretch()});
    row({&Text1, forms::stretch()});
    row({&CSMeter1});
    row({forms::stretch(), &CSCmdBtn1[0], &CSCmdBtn1[1]});
    Command1.onClick([this](int) { chooseFolder(*this, ImText1[0]); });
    cmdExp.onClick = [this] { mdlFileOperaiotn::ExploreFolder(this, ImText1[0].text()); };
    CSCmdBtn1.onClick([this](int i) {
        if (i == 0) COPY_START();
        else Hide();
    });
    // Loading clears the caller, so Disp has to come after Load. BatchRunning stays 1 from here
    // until the dialog is unloaded.
    onLoad = [this] {
        caller_ = nullptr;
        MduWnd::RestoreWindowPos(*this);
        core::session().BatchRunning = 1;
    };
    onQueryUnload = [this](bool& cancel, int mode) {
        // The close box hides the dialog: Disp returns, the caller unloads it.
        if (mode == 0 && isVisible()) {
            cancel = true;
            Hide();
        }
    };
    // Unloading, not hiding, is what stores the folder and sets BatchRunning back to 0, so whoever
    // shows the dialog must also unload it.
    onUnload = [this] {
        MduWnd::SaveWindowPos(*this);
        core::session().BatchRunning = 0;
        KELMAR::WriteKelmarIni("Path", "BackupRestore", ImText1[0].text());
    };
}

SO_OPT_TXTCOPY::~SO_OPT_TXTCOPY() = default;

forms::Grid* SO_OPT_TXTCOPY::callerGrid() const { return gridOf(caller_); }

// The caller is kept as a plain pointer and must outlive the time the dialog is shown.
void SO_OPT_TXTCOPY::Disp(forms::Form& caller) {
    caller_ = &caller;
    ImText1[0].setText(startFolder());
    Show(true);
}

void SO_OPT_TXTCOPY::COPY_START() {
    const std::string folder = ImText1[0].text();
    if (forms::MsgBox("『" + folder + "』に複写しても良いですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
    copied_ = 0;
    CSMeter1.setValue(0);
    // The caller's form name picks the format; with any other name, or without a caller, nothing
    // is copied.
    const std::string name = caller_ ? caller_->name() : std::string();
    if (name == "SO_OPT_11") OPT_11_TXT();
    else if (name == "SO_OPT_04") OPT_04_TXT();
    Text1.setCaption("");
}

bool SO_OPT_TXTCOPY::OPT_11_TXT() { return writeCopy(true); }
bool SO_OPT_TXTCOPY::OPT_04_TXT() { return writeCopy(false); }

bool SO_OPT_TXTCOPY::writeCopy(bool current) {
    forms::Grid* g = callerGrid();
    std::vector<int> rows;
    if (g)
        for (int r = 1; r <= g->MaxRows(); ++r)
            if (g->GetText(1, r) == "1") rows.push_back(r);
    // A missing grid ends here as well, since it leaves the list of rows empty; the code below can
    // therefore use the grid pointer without testing it.
    if (rows.empty()) {
        forms::MsgBox("印欄にチェックの入れてください", forms::vbExclamation);
        return false;
    }
    const int total = static_cast<int>(rows.size());
    CSMeter1.setRange(0, total);
    T_sisan::TextRecordWriter records, factors;
    records.text(current ? kCopyTag : kOlderCopyTag);
    // The restore sizes its list from this count, so it has to equal the number of row records
    // that follow.
    records.number(total);
    records.endRecord();
    factors.text(kCopyTag);
    factors.number(total);
    factors.endRecord();
    FactorSource source;
    // Worked out once from row 1 and used for all the rows, which spares a look at the cell types
    // for each row and gives all records the same layout.
    const auto columns = ColumnItems(*g);
    for (int r : rows) {
        ++copied_;
        Text1.setCaption(count4(copied_) + "／" + count4(total) + "件 ただ今、「" + g->GetText(2, r) + "」複写中・・・");
        WriteRowRecord(records, *g, r, columns);
        // Column 2 is the land number. A row without one gets a row record but no factor record,
        // so the factor file can hold fewer records than its first line says, and the two files
        // cannot be matched line by line.
        if (current) source.WriteFactorRecord(factors, g->GetText(2, r));
        CSMeter1.setValue(copied_);
    }
    // Written straight to the destination: no copy of them is left among the valuation file's data.
    std::vector<std::pair<std::string, std::string>> files{{current ? "SO_OPT_11.TXT" : "SO_OPT_04.TXT", text::toCp932(records.utf8())}};
    if (current) files.emplace_back("SO_OPT_11_H.TXT", text::toCp932(factors.utf8()));
    if (!deliver(files)) return false;
    // The ticks go with the rows that stand at the destination, and only then.
    for (int r : rows) g->SetText(1, r, "0");
    forms::MsgBox(count4(copied_) + "件のデータを複写しました。", forms::vbInformation);
    return true;
}

bool SO_OPT_TXTCOPY::deliver(const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string folder = QvGlobal::AddPathSeparator(ImText1[0].text());
    // A destination that is not there (a drive or share not mounted) is asked for, not measured.
    while (folder.rfind("\\\\", 0) != 0 && !QvGlobal::FolderExists(folder))
        if (!retry(71)) return false;
    const auto free = folder.rfind("\\\\", 0) == 0 ? std::nullopt : shell::freeBytes(folder);
    if (!free || *free <= files[0].second.size()) {
        forms::MsgBox("ディスクの容量が足りません！別のディスクに複写して下さい。", forms::vbExclamation);
        return false;
    }
    // Each turn builds a new replacement set from the same bytes, so a retry after a failed commit
    // starts over with all the files and does not carry on from a half-finished set.
    for (;;) {
        // The files replace the older copies as one set: a failure leaves the folder as it was,
        // never a new main file beside an older factor file; the older copies go to the trash.
        shell::Replacement set(folder);
        set.keepReplacedInTrash();
        for (const auto& [name, bytes] : files) set.write(name).write(bytes);
        if (set.commit()) break;
        if (!retry(QvGlobal::FileStepErrorNumber(set.error(), folder), set.errorText())) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// SO_OPT_TXTREST

SO_OPT_TXTREST::SO_OPT_TXTREST() : Form("SO_OPT_TXTREST", "ファイル復元") {
    setDialog(true);
    setSize(15000, 9000);
    Label1.add(0).setCaption(" ファイル復元");
    Label1.add(1).setCaption("当『Merovin』で作成したデータを使用してください。");
    ImText1.add(0);
    Command1.add(0).setCaption("参照(&R)...");
    cmdExp.setCaption("...");
    cmdExp.setToolTip("フォルダ／ドライブの内容を表示します");
    static const char* const buttons[] = {"表示", "全印 On", "全印 Oｆｆ", "復元開始", "キャンセル"};
    for (int i = 0; i < 5; ++i) CSCmdBtn1.add(i).setCaption(buttons[i]);
    CSCmdBtn1[4].setCancel(true);
    vaSpread1.add(0);
    vaSpread1.add(1);
    SO_OPT_04::SetupColumns(vaSpread1[0]);
    // The current worksheet's list needs its 74 columns before they are set up and titled; the
    // reader of the current layout fills it up to column 74.
    vaSpread1[1].setMaxCols(74);
    opinion::SetupWorksheetColumns(vaSpread1[1]);
    vaSpread1[1].SetText(2, 0, "(主要・枝)の標準地番号");
    vaSpread1[1].SetText(14, 0, "借地権割合");
    vaSpread1[1].SetText(18, 0, "種類");
    // Both lists start empty and hidden. Disp_Data later shows the one that kind_ selects, so the
    // two can share a layout row.
    for (auto& g : vaSpread1) {
        g.setMaxRows(0);
        g.setVisible(false);
    }
    row({&Label1[0], forms::stretch(), &Label1[1]});
    row({forms::caption("復元元：", 900), &ImText1[0], &Command1[0], &cmdExp, &CSCmdBtn1[0], forms::stretch()});
    row({&CSCmdBtn1[1], &CSCmdBtn1[2], forms::stretch(), &CSCmdBtn1[3], &CSCmdBtn1[4]});
    row(std::vector<forms::LayoutItem>{forms::Cell(&vaSpread1[0]).item, forms::Cell(&vaSpread1[1]).item}, nullptr, true);
    row({&Text1, forms::stretch()});
    row({&CSMeter1});
    Command1.onClick([this](int) { chooseFolder(*this, ImText1[0]); });
    cmdExp.onClick = [this] { mdlFileOperaiotn::ExploreFolder(this, ImText1[0].text()); };
    CSCmdBtn1.onClick([this](int i) {
        switch (i) {
        case 0: Disp_Data(); break;
        case 1:
        // Both buttons run the same loop over the list in use: button 1 writes "1" into the tick
        // column and button 2 writes "0".
        case 2:
            for (int r = 1; r <= list().MaxRows(); ++r) list().SetText(1, r, i == 1 ? "1" : "0");
            break;
        case 3: REST_START(); break;
        default: Hide(); break;
        }
    });
    // Loading clears the caller and hides both lists, so Disp must follow Load, and a list appears
    // only once a copy has been read.
    onLoad = [this] {
        caller_ = nullptr;
        MduWnd::RestoreWindowPos(*this, true);
        core::session().BatchRunning = 1;
        for (auto& g : vaSpread1) g.setVisible(false);
    };
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode == 0 && isVisible()) {
            cancel = true;
            Hide();
        }
    };
    onUnload = [this] {
        MduWnd::SaveWindowPos(*this, true);
        KELMAR::WriteKelmarIni("Path", "BackupRestore", ImText1[0].text());
        core::session().BatchRunning = 0;
    };
    onResize = [this] { ZpfResize(); };
}

SO_OPT_TXTREST::~SO_OPT_TXTREST() = default;

void SO_OPT_TXTREST::ZpfResize() {
    // The layout rows give both lists the room between the buttons and the status line.
}

// An unknown caller name gives an empty path, which callers must test before using it. The factor
// file exists for SO_OPT_11 alone; for SO_OPT_04 the value of which makes no difference.
std::string SO_OPT_TXTREST::TextFilePath(const std::string& folder, const std::string& callerName, int which) {
    std::string file;
    if (callerName == "SO_OPT_04") file = "SO_OPT_04.TXT";
    else if (callerName == "SO_OPT_11") file = which == 2 ? "SO_OPT_11_H.TXT" : "SO_OPT_11.TXT";
    if (file.empty()) return {};
    return shell::resolveCase(QvGlobal::AddPathSeparator(folder) + file);
}

void SO_OPT_TXTREST::Disp(forms::Form& caller) {
    caller_ = &caller;
    // Fixes which list, which columns and which file the dialog works with until the next Disp;
    // any caller other than SO_OPT_04 is treated as the current worksheet.
    kind_ = caller.name() == "SO_OPT_04" ? 0 : 1;
    ImText1[0].setText(startFolder());
    ZpfResize();
    Show(true);
}

void SO_OPT_TXTREST::Disp_Data() {
    const std::string path = TextFilePath(ImText1[0].text(), caller_ ? caller_->name() : "", 0);
    if (path.empty() || !QvGlobal::FileExists(path)) {
        forms::MsgBox("復元するファイルが存在しません！", forms::vbExclamation);
        return;
    }
    auto& g = list();
    try {
        auto in = T_sisan::TextRecordReader::fromCp932File(path);
        // Takes the whole first line, so the next read starts at the record for list row 1.
        const CopyHead head = ReadCopyHead(in);
        tag_ = head.tag;
        for (auto& l : vaSpread1) l.setVisible(false);
        g.setMaxRows(std::max(0L, head.count));
        // Rows from an earlier listing have to be wiped: reading a record sets nothing for a zero
        // or for columns the record lacks, and the old values would otherwise show through.
        opinion::ClearGridText(g, g.MaxCols());
        g.setVisible(true);
        if (head.count <= 0) {
            forms::ui().beep();
            forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
            return;
        }
        // Copies in the older layout carry no items for number-type cells. Leaving those columns
        // out keeps the remaining items in their columns; counting them would shift everything
        // after the first one.
        recordItems_ = RecordItems(g, kind_ == 1 && head.current);
        // Drawing is off while the rows are filled. Both the normal end and the exception handler
        // turn it on again, and any new way out of the loop has to do the same.
        g.setReDraw(false);
        int r = 1;
        for (; r <= head.count; ++r) {
            // The tick is set before the row is read. If the file has ended, this row is the one
            // cut off below, so no ticked blank row remains.
            g.SetText(1, r, "1");
            const bool read = kind_ == 0 ? DISP_SO_OPT_04(in, r) : head.current ? DISP_SO_OPT_11_28(in, r) : DISP_SO_OPT_11(in, r);
            if (!read) break;
        }
        g.setReDraw(true);
        // A count beyond the records the file holds lists what is there.
        if (r <= head.count) {
            // With a count of 5 and three records in the file, reading fails at r = 4 and the list
            // is cut to 3 rows. When all five are read, r ends at 6 and this block is skipped.
            g.setMaxRows(r - 1);
            forms::MsgBox("ファイルの件数は" + std::to_string(head.count) + "件ですが、" + std::to_string(r - 1) +
                              "件しかありませんでした。\nある分だけを表示します。",
                          forms::vbExclamation);
        }
    } catch (const std::exception& e) {
        g.setReDraw(true);
        forms::MsgBox("復元するファイルを読めません。\n" + forms::errorWords(e), forms::vbExclamation);
    }
}

void SO_OPT_TXTREST::REST_START() {
    auto& g = list();
    int ticked = 0;
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (g.GetText(1, r) == "1") ++ticked;
    // With nothing ticked the restore ends without a message and without touching the worksheet.
    if (ticked == 0) return;
    CSMeter1.setRange(0, ticked);
    CSMeter1.setValue(0);
    const std::string name = caller_ ? caller_->name() : std::string();
    const std::string folder = ImText1[0].text();
    const std::string path = TextFilePath(folder, name, 0);
    if (path.empty() || !QvGlobal::FileExists(path)) {
        forms::MsgBox("復元するファイルが存在しません！", forms::vbExclamation);
        return;
    }
    // The factor records by land number: a row without a number writes none, and a stale or short
    // factor file gives the lands only the data that is theirs.
    std::unordered_map<std::string, std::vector<std::string>> factors;
    if (kind_ == 1) {
        const std::string factorPath = TextFilePath(folder, name, 2);
        if (QvGlobal::FileExists(factorPath)) {
            try {
                auto in = T_sisan::TextRecordReader::fromCp932File(factorPath);
                // Called only to move past the first line; otherwise its tag would be stored below
                // as if it were a land number.
                ReadCopyHead(in);
                while (!in.atEnd()) {
                    auto items = ReadLineItems(in);
                    // If a land occurs twice in the factor file, emplace keeps its first record
                    // and drops the later one.
                    if (!items.empty() && !items[0].empty()) factors.emplace(items[0], std::move(items));
                }
            } catch (const std::exception& e) {
                forms::MsgBox("SO_OPT_11_H.TXT を読めません。位置の格差は復元しません。\n" + forms::errorWords(e), forms::vbExclamation);
                // Drops the records read before the failure too, so the lands get either all of
                // the file's factor data or none of it. The worksheet rows are still restored.
                factors.clear();
            }
        }
    }
    forms::Grid* w = gridOf(caller_);
    if (!w) return;
    restored_ = 0;
    std::vector<std::vector<std::string>> factorRecords;
    std::unordered_map<std::string, int> rowOf;
    // Runs from the bottom up so that the topmost row wins when a number occurs more than once:
    // for a land in rows 3 and 7 the entry ends as 3.
    for (int r = w->MaxRows(); r >= 1; --r) rowOf[w->GetText(2, r)] = r;
    int last = lastDataRow(*w);
    listItems_ = ColumnItems(g);
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (g.GetText(1, r) != "1") continue;
        const std::string number = g.GetText(2, r);
        Text1.setCaption("ただ今、「" + number + "」復元中・・・");
        int target = 0;
        if (auto it = rowOf.find(number); it != rowOf.end()) {
            target = it->second;
        } else {
            // The target is always the row after the last one with data, so the grid must have one
            // more row first. With 100 rows all in use it grows to 200 and the land goes into row
            // 101.
            if (w->MaxRows() == last) w->setMaxRows(w->MaxRows() + 100);
            target = last + 1;
            // Recorded at once, so a second list row with the same number overwrites this new row
            // instead of adding another.
            rowOf[number] = target;
        }
        if (kind_ == 1) LOAD_SO_OPT_11_TXT(r, *w, target);
        else LOAD_SO_OPT_04_TXT(r, *w, target);
        // Overwriting a row higher up must not lower the end of the data, or the next new land
        // would be written over an existing row.
        last = std::max(last, target);
        if (kind_ == 1)
            if (auto f = factors.find(number); f != factors.end()) factorRecords.push_back(f->second);
        ++restored_;
        CSMeter1.setValue(restored_);
    }
    // Skipped when no restored land has factor data, so such a restore neither opens nor creates
    // the factor database.
    if (!factorRecords.empty()) LOAD_SO_OPT_11_H_TXT(factorRecords);
    // The number in this box is only ever raised to the last used row; a larger number already
    // there stays.
    if (auto* box = dynamic_cast<forms::NumberBox*>(caller_->find("ImNumber1", 0)); box && last > box->value())
        box->setValue(last);
    core::openFile().SheetReturnFlag = 1;
    Text1.setCaption("");
    forms::MsgBox(std::to_string(restored_) + "件データを復元しました。", forms::vbInformation);
}

bool SO_OPT_TXTREST::DISP_SO_OPT_04(T_sisan::TextRecordReader& in, int row) {
    return ReadRowRecord(in, list(), row, SO_OPT_04::kCols, recordItems_);
}

// The older layout ends at column 70, so columns 71 to 74 stay as Disp_Data cleared them.
bool SO_OPT_TXTREST::DISP_SO_OPT_11(T_sisan::TextRecordReader& in, int row) { return ReadRowRecord(in, list(), row, 70, recordItems_); }

bool SO_OPT_TXTREST::DISP_SO_OPT_11_28(T_sisan::TextRecordReader& in, int row) {
    return ReadRowRecord(in, list(), row, 74, recordItems_);
}

void SO_OPT_TXTREST::LOAD_SO_OPT_04_TXT(int row, forms::Grid& worksheet, int target) { loadRow(row, worksheet, target, false); }

void SO_OPT_TXTREST::LOAD_SO_OPT_11_TXT(int row, forms::Grid& worksheet, int target) { loadRow(row, worksheet, target, true); }

void SO_OPT_TXTREST::loadRow(int row, forms::Grid& w, int target, bool zeroAsEmpty) {
    const forms::Grid& g = list();
    // REST_START fills the column kinds before its loop. This covers a direct call of the LOAD
    // methods, where the vector may still be empty and the index below would run past its end.
    if (listItems_.size() <= static_cast<std::size_t>(g.MaxCols())) listItems_ = ColumnItems(g);
    // Starts at column 2 because the list's ticks are not worksheet data, and stops at the
    // narrower of the two grids.
    for (int col = 2; col <= g.MaxCols() && col <= w.MaxCols(); ++col) {
        const CellItem item = listItems_[static_cast<std::size_t>(col)];
        if (item == CellItem::None) continue;
        const std::string t = g.GetText(col, row);
        // Texts are copied as they are, even when empty, so an empty list cell clears the
        // worksheet's old text. For a number that is zero, the current worksheet gets an empty
        // cell; the older one gets the number formatted anew.
        if (item == CellItem::Text) w.SetText(col, target, t);
        else if (zeroAsEmpty) w.SetText(col, target, opinion::CellNumber(t) == 0 ? std::string() : t);
        else w.SetText(col, target, opinion::NumberText(opinion::CellNumber(t)));
    }
}

bool SO_OPT_TXTREST::LOAD_SO_OPT_11_H_TXT(const std::vector<std::vector<std::string>>& records) {
    const std::string path = store::valuationFilePath("SO_OPT_11_H.MDB");
    dao::Database db;
    try {
        if (!QvGlobal::FileExists(path)) SOU_SOUZO::CreateOpt11HDatabase(path);
        KELMAR::OpenDatabase(db, path);
        if (!db.isOpen()) return false;
        store::Transaction t(db);
        // An item missing from a short record reads as an empty text, so the main row can still be
        // written from whatever the record holds.
        auto item = [](const std::vector<std::string>& r, std::size_t i) { return i < r.size() ? r[i] : std::string(); };
        auto number = [&](const std::vector<std::string>& r, std::size_t i) { return QvGlobal::LeadingNumber(item(r, i)); };
        // The land's row is written in full; its factor rows are updated where they exist (their
        // other fields kept) and added where not.
        const std::string mainSql =
            "INSERT OR REPLACE INTO 主テーブル (標準地番号, 行番号, 比準表名, 用途区域, 本年意見価格, 比準する価格, 街路条件, 交通条件, "
            "環境条件, 行政条件, その他条件, 場所的修正, 場所的修正比準, 意見価格, 目標格差) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        const std::string updateSql =
            "UPDATE サブテーブル SET 行番号 = ?, 内容 = ?, 格差 = ?, 比準格差 = ? WHERE 標準地番号 = ? AND 条件 = ? AND 項目名 = ?";
        const std::string insertSql =
            "INSERT INTO サブテーブル (標準地番号, 行番号, 条件, 項目名, 内容, 格差, 比準格差) VALUES (?, ?, ?, ?, ?, ?, ?)";
        for (const auto& r : records) {
            const std::string land = item(r, 0);
            std::vector<dao::Variant> values{land, number(r, 1), item(r, 2), item(r, 3)};
            // Four leading values and these eleven fill the fifteen placeholders of the INSERT.
            // Items 4 to 14 are in the order in which WriteFactorRecord wrote them.
            for (std::size_t i = 0; i < 11; ++i) values.emplace_back(number(r, 4 + i));
            db.execute(mainSql, values);
            // A count that is missing or is no whole number becomes 0, so only the main row is
            // written. The same happens for a land that was copied without factor data.
            const long groups = text::wholeNumber<long>(number(r, 15)).value_or(0);
            for (long k = 0; k < groups; ++k) {
                // Seven items make a group: group 0 starts at item 16 and group 1 at item 23.
                // Within a group, item 0 repeats the land, then come the row number, condition,
                // item name, content, differential and comparison.
                const std::size_t b = 16 + 7 * static_cast<std::size_t>(k);
                // The last item of a group must be there. In a record of 25 items with a count of
                // 2, group 0 ends at item 22 and is written, while group 1 would need item 29 and
                // ends the loop.
                if (b + 6 >= r.size()) break;  // a record cut short keeps the groups it holds
                const std::string condition = item(r, b + 2), name = item(r, b + 3);
                // The land, condition and item name identify a factor row. An update that changed
                // no row means there is none yet, and the insert below adds it. The values are
                // bound by position, so their order has to follow the placeholders of each
                // statement.
                if (db.execute(updateSql, {number(r, b + 1), item(r, b + 4), number(r, b + 5), number(r, b + 6), land, condition, name}) == 0)
                    db.execute(insertSql, {land, number(r, b + 1), condition, name, item(r, b + 4), number(r, b + 5), number(r, b + 6)});
            }
        }
        // Reached only after every record has been written; an exception in any of them skips the
        // commit for all the lands.
        t.commit();
        db.close();
        return true;
    } catch (const std::exception& e) {
        // The transaction object belongs to the try block and is already destroyed when the
        // handler runs, so the database is closed after the transaction has ended.
        if (db.isOpen()) db.close();
        forms::MsgBox("SO_OPT_11_H.MDB に位置の格差を書き込めません。格差は元のままです。\n" + forms::errorWords(e),
                      forms::vbExclamation);
        return false;
    }
}

// Has to run before the worksheet opens one of these dialogs. Apart from the CSV import, each
// handler builds its dialog on the stack, so Load, Disp and Unload all happen within one call and
// nothing is kept for the next.
void RegisterWorksheetExchange() {
    ::SO_WizOpt11_OUT::RegisterDialog([](forms::Form& worksheet) {
        SO_WizOpt11_OUT wizard;
        wizard.Load();
        wizard.Disp(worksheet);
        if (wizard.isLoaded()) wizard.Unload();
    });
    ::SO_WizOpt11_OUTN::RegisterDialog([](forms::Form& worksheet) {
        SO_WizOpt11_OUTN wizard;
        wizard.Load();
        wizard.Disp(worksheet);
        if (wizard.isLoaded()) wizard.Unload();
    });
    ::SO_WizOpt11_IN::RegisterDialog([](forms::Form& worksheet) {
        SO_WizOpt11_IN wizard;
        wizard.Load();
        wizard.Disp(worksheet);
        if (wizard.isLoaded()) wizard.Unload();
    });
    ::SO_OPT_TXTCOPY::RegisterDialog([](forms::Form& worksheet) {
        SO_OPT_TXTCOPY dialog;
        dialog.Load();
        dialog.Disp(worksheet);
        // The dialog may already be unloaded when Disp returns, so it is unloaded here only if it
        // is still loaded; that is also when its folder is stored.
        if (dialog.isLoaded()) dialog.Unload();
    });
    ::SO_OPT_TXTREST::RegisterDialog([](forms::Form& worksheet) {
        SO_OPT_TXTREST dialog;
        dialog.Load();
        dialog.Disp(worksheet);
        if (dialog.isLoaded()) dialog.Unload();
    });
    ::SO_OPT_11_CsvImp::RegisterDialog([] {
        // Over the worksheet the user works in: the one loaded last.
        SO_OPT_11* sheet = nullptr;
        // There is no break, so the last match in the list of loaded forms is the one that counts.
        for (forms::Form* f : forms::loadedForms())
            if (auto* w = dynamic_cast<SO_OPT_11*>(f)) sheet = w;
        if (!sheet) throw forms::NumberedError(5, "意見価格調書が開かれていません。");
        // The worksheet owns this screen and keeps it between calls, unlike the dialogs above. An
        // empty slot or a screen of another type gives null here, and the assignment below then
        // replaces and destroys whatever the slot held.
        auto* screen = dynamic_cast<SO_OPT_11_CsvImp*>(sheet->CompanionScreen.get());
        if (!screen) {
            sheet->CompanionScreen = std::make_unique<SO_OPT_11_CsvImp>();
            screen = static_cast<SO_OPT_11_CsvImp*>(sheet->CompanionScreen.get());
        }
        // A screen that is still loaded is shown again without a second Load.
        if (!screen->isLoaded()) screen->Load();
        screen->Disp(*sheet);
    });
}

}  // namespace opinion_exchange
