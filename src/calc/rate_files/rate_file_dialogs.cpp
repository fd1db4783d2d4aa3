/*
 * Builds the dialogs that carry rate files between the valuation folder and a folder the user
 * picks. A shared base lays out the controls and remembers the folder, and its buttons reach each
 * dialog's work through the virtual start() and list(). The monthly-rate pair copies whole files
 * row by row, with the session's OverwriteChoice deciding about existing targets. The other pair
 * goes through the editor's grid: export writes the grid to a file and copies that out, import
 * lists a file's records and puts the marked ones into the grid. Restoring needs list() first,
 * since start() works on the marked rows.
 */
#include "calc/rate_files/rate_file_dialogs.h"

#include <filesystem>

#include "calc/KAN_HENDO_DLG.h"
#include "calc/KAN_HENDO_window.h"
#include "calc/SO_JITEN.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/frm_msg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/cls_text_file.h"
#include "core/db/save_failure.h"
#include "core/db/work_files.h"
#include "core/grid/cla_spread.h"
#include "core/grid/kelmar_controls.h"
#include "masters/lookups.h"
#include "platform/shell/replacement.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "store/creator.h"

namespace fs = std::filesystem;

namespace rate_files {

namespace {

// Export and import share this name, so a file written by one is found by the other.
constexpr const char* kJitenFile = "SO_JITEN.ini";

// Ends in a separator, so a file name can be appended directly.
std::string fileFolder() { return QvGlobal::AddPathSeparator(store::valuationFileFolder()); }

// A mark is any non-zero number in column 1, so writing "0" there after a copy removes it.
bool marked(forms::Grid& g, int r) { return QvGlobal::LeadingNumber(g.GetText(1, r)) != 0; }

// The overwrite question of one file: true to copy it; `cancelled` when the user ended the run.
// A folder at either name (others write these folders too) is no rate file: it is neither copied
// nor offered to be overwritten, and its name is said.
bool refusedAsFolder(const std::string& source, const std::string& target) {
    // The source is tested first and the loop returns at the first folder, so the user sees one
    // message even if both names are folders.
    for (const std::string& at : {source, target})
        if (shell::isFolder(at)) {
            forms::MsgBox(core::FolderInFilesPlaceText(at), forms::vbExclamation);
            return true;
        }
    return false;
}

// Reads the answer from OverwriteChoice: 1 skips this file, 2 copies this and all later files
// without asking, 3 ends the run, and anything else copies this file and asks again at the next.
// The caller has to reset the choice before its loop, or a 2 from an earlier run would still hold.
bool askOverwrite(const std::string& target, const std::string& shownName, bool& cancelled) {
    auto& session = core::session();
    if (!QvGlobal::FileExists(target) || session.OverwriteChoice == 2) return true;
    session.OverwritePromptText = "[" + shownName + "]は既に存在します。上書きしてもよろしいですか？";
    msg1 dialog;
    dialog.Show(true);
    if (session.OverwriteChoice == 1) return false;
    // The flag is separate from the false result because the caller must tell a stopped run from a
    // skipped file: the first ends its loop, the second moves on to the next row.
    if (session.OverwriteChoice == 3) {
        cancelled = true;
        forms::Beep();
        forms::MsgBox("処理を中止しました。", 0);
        return false;
    }
    return true;
}

// Refuses an empty text too. KAN_HENDO_IMP::list depends on this before std::stod, which throws
// when there is no number to convert.
bool digitsOnly(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

}  // namespace

// Returns a reference to one shared function, so the program can assign its viewer here. It has to
// do so before a dialog is constructed, because the button's visibility is settled then.
std::function<void(const std::string&)>& RateFileDialog::folderViewer() {
    static std::function<void(const std::string&)> viewer;
    return viewer;
}

// Lays out either form. With restore there is a visible grid, the two mark buttons and the 表示
// button (index 4); without it the meter sits in a panel that stays hidden until copying begins.
// CSCmdBtn1[4] and Command1 have entries only in the restore form.
RateFileDialog::RateFileDialog(const std::string& name, const std::string& title, bool restore)
    : Form(name, title), restore_(restore) {
    setDialog(true);
    setSize(8400, restore ? 6600 : 3600);
    lblTitle.setCaption(title);
    lblTitle.setFont("ＭＳ ゴシック", 14, true);
    lblFolder.setCaption("ﾌｧｲﾙの場所：");
    ImText1.add(0);
    cmdTool1.add(0).setCaption("参照");
    cmdExp.add(0).setCaption("ﾌｫﾙﾀﾞ");
    cmdExp[0].setToolTip("フォルダ／ドライブの内容を表示します");
    cmdExp[0].setVisible(static_cast<bool>(folderViewer()));
    Text1.setLocked(true);
    CSCmdBtn1.add(0).setCaption(restore ? "復元開始" : "複写開始");
    CSCmdBtn1.add(1).setCaption("キャンセル");
    row({&lblTitle, forms::stretch()});
    row({&lblFolder, &ImText1[0], &cmdTool1[0], &cmdExp[0]});
    if (restore) {
        CSCmdBtn1.add(4).setCaption("表示");
        Command1.add(0).setCaption("全印On");
        Command1.add(1).setCaption("全印Oｆｆ");
        row({&Command1[0], &Command1[1], forms::stretch(), &CSCmdBtn1[4]});
        forms::LayoutItem grid;
        grid.control = &vaSpread1;
        row(std::vector<forms::LayoutItem>{grid}, nullptr, true);
        row({&CSMeter1});
        Command1.onClick([this](int i) { KELMAR::SetCheckColumn(vaSpread1, i == 0 ? 1 : 2, 1); });
        // The call is made on a click, after the derived object is complete, so it reaches the
        // derived list(). Called directly in this constructor it would run the empty base version.
        CSCmdBtn1[4].onClick = [this] { list(); };
    } else {
        SSPanel1.add(0).setCaption("複写しています...　");
        SSPanel1[0].setVisible(false);
        CSMeter1.setParent(&SSPanel1[0]);
        row({&CSMeter1}, &SSPanel1[0]);
        row({&SSPanel1[0]});
        // The grid is a member of both forms, so the copying form has to hide it.
        vaSpread1.setVisible(false);
    }
    row({&Text1});
    row({forms::stretch(), &CSCmdBtn1[0], &CSCmdBtn1[1]});
    cmdTool1[0].onClick = [this] {
        // Trailing spaces would make the folder test fail, so they are dropped first. If the
        // folder exists the picker opens there, otherwise at its default place; an empty answer
        // leaves the box as it was.
        std::string start = ImText1[0].text();
        while (!start.empty() && start.back() == ' ') start.pop_back();
        const std::string answer = !start.empty() && QvGlobal::FolderExists(start)
                                       ? QvGlobal::BrowseFolderFrom(this, "", start, 0)
                                       : QvGlobal::BrowseFolder(this);
        if (!answer.empty()) ImText1[0].setText(answer);
    };
    cmdExp[0].onClick = [this] {
        // Tested again at the click, since calling an empty std::function throws.
        if (folderViewer()) folderViewer()(ImText1[0].text());
    };
    CSCmdBtn1[0].onClick = [this] { start(); };
    CSCmdBtn1[1].onClick = [this] { close(); };
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        // Centres the form, in twips: a width of 8400 on a screen of 15360 gives a left edge of
        // (15360 - 8400) / 2 = 3480.
        setPosition((forms::ui().screenWidthTwips() - width()) / 2, (forms::ui().screenHeightTwips() - height()) / 2);
        ImText1[0].setText(KELMAR::LoadLastDrive());
    };
    onUnload = [this] {
        // Failing to store the last folder is not worth stopping the close for, so the exception
        // ends here.
        try {
            KELMAR::SaveLastDrive(ImText1[0].text());
        } catch (const std::exception&) {
        }
    };
}

void RateFileDialog::Disp() {
    Load();
    Show(true);
}

std::string RateFileDialog::folder() const { return QvGlobal::AddPathSeparator(ImText1[0].text()); }

// ---------------------------------------------------------------------------------------------

KAN_HENDO_EXP::KAN_HENDO_EXP(KAN_HENDO::Window& master)
    : RateFileDialog("KAN_HENDO_EXP", "ファイル複写", false), master_(master) {}

// Copies the file of each marked row in the master's grid to the chosen folder. A copied row loses
// its mark, so starting again takes up just the rows that were skipped or failed.
void KAN_HENDO_EXP::start() {
    if (!QvGlobal::FolderExists(ImText1[0].text())) {
        forms::MsgBox("複写先が存在しないか無効です！", forms::vbInformation);
        return;
    }
    auto& grid = master_.vaSpread1;
    // The upper limit is at least 1, because nothing has yet ruled out a grid without marks.
    CSMeter1.setRange(0, std::max<long>(1, master_.GetCheckCount()));
    CSMeter1.setValue(0);
    if (forms::MsgBox("'" + ImText1[0].text() + "' に複写しても良いですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
        return;
    SSPanel1[0].setVisible(true);
    // Forgets an "overwrite all" given in an earlier run.
    core::session().OverwriteChoice = 0;
    // seen counts marked rows and drives the meter, copied counts successes. With three marks and
    // one missing file, seen ends at 3 and copied at 2.
    int seen = 0, copied = 0;
    bool cancelled = false;
    for (int r = 1; r <= grid.MaxRows() && !cancelled; ++r) {
        if (!marked(grid, r)) continue;
        ++seen;
        CSMeter1.setValue(seen);
        if (master_.GetKey(r).empty()) continue;
        const std::string source = master_.RateFile(r);  // empty for a name that cannot be a file name
        if (source.empty() || !QvGlobal::FileExists(source)) continue;
        const std::string name = fs::path(source).filename().string();
        const std::string target = shell::resolveCase(folder() + name);
        // The order matters: the folder test comes first, so a folder never brings up the
        // overwrite question. A cancel sets the flag through the argument, and the loop condition
        // then ends the run.
        if (refusedAsFolder(source, target) || !askOverwrite(target, master_.GetSikuNameByRow(r), cancelled)) continue;
        Text1.setText(name + "をコピーしています...");
        // Lets the form show the status text before the copy occupies the program.
        forms::DoEvents();
        // The target is tested again because time passes while the question is open and events are
        // handled. A result of 0 means the copy succeeded.
        if (!shell::isFolder(target) && shell::replaceByCopy(source, target) == 0) {
            grid.SetText(1, r, "0");
            ++copied;
        }
    }
    // After a cancel askOverwrite has already told the user, so no count follows.
    if (!cancelled) {
        if (seen == 0) forms::MsgBox("地域リストの対象行に印をつけてください！", forms::vbInformation);
        else forms::MsgBox(std::to_string(copied) + "件のデータを複写しました！", forms::vbInformation);
    }
    SSPanel1[0].setVisible(false);
    Text1.setText("");
}

// ---------------------------------------------------------------------------------------------

KAN_HENDO_IMP::KAN_HENDO_IMP() : RateFileDialog("KAN_HENDO_IMP", "ファイル復元", true) {
    core::ClaSpread spd;
    spd.StartObject(vaSpread1);
    // Columns 2 and 3 hold the two parts of the municipality code. Column 3 gets no heading of its
    // own, but start() needs it to rebuild the file name.
    vaSpread1.setMaxCols(5);
    vaSpread1.setMaxRows(0);
    spd.CellValue(1, 0, "印");
    spd.ColWidth(1, 4);
    spd.ColWidth(4, 16);
    spd.ColWidth(5, 20);
    spd.CellValue(2, 0, "市区町村コード");
    spd.CellValue(4, 0, "市区町村名");
    spd.CellValue(5, 0, "地域名");
    for (int c = 2; c <= 5; ++c) spd.CellLock(c, -1, true);
}

// Rebuilds the grid from the files in the chosen folder, taking the codes and the region from each
// name without opening the file. Rows start unmarked.
void KAN_HENDO_IMP::list() {
    core::ClaSpread spd;
    spd.StartObject(vaSpread1);
    vaSpread1.setMaxRows(0);
    for (const auto& path : shell::expandPattern(folder() + "KAN_HENDO_*.ini")) {
        if (!shell::isFile(path)) continue;
        const std::string stem = QvGlobal::RemoveExtension(fs::path(path).filename().string());
        // The prefix takes 10 characters, the codes 2 and 3, so a name of 15 or fewer has no
        // region. The test also keeps the substr offsets below within the string.
        if (stem.size() <= 15) continue;
        // "KAN_HENDO_01234A" splits into "01", "234" and "A".
        const std::string pref = stem.substr(10, 2), city = stem.substr(12, 3), region = stem.substr(15);
        // Only names the master itself could have written are listed.
        if (!digitsOnly(pref) || !digitsOnly(city) || !KAN_HENDO_DLG::IsUsableRegionName(region)) continue;
        const int r = vaSpread1.MaxRows() + 1;
        vaSpread1.setMaxRows(r);
        spd.SetupCellTypeCheck(1, r, true, "");
        vaSpread1.SetText(1, r, "0");
        // The codes are stored as text to keep their leading zeros: the lookup below is content
        // with 1, but the file name needs "01".
        vaSpread1.SetText(2, r, pref);
        vaSpread1.SetText(3, r, city);
        vaSpread1.SetText(4, r, KELMAR::GetMunicipalityField(std::stod(pref), std::stod(city), "内容"));
        vaSpread1.SetText(5, r, region);
    }
    // Orders by the two codes and then by region; a single row needs no sorting.
    if (vaSpread1.MaxRows() > 1) vaSpread1.sortRows(1, vaSpread1.MaxRows(), {2, 3, 5});
}

// Copies in the opposite direction, from the chosen folder into the valuation folder. The file
// name is rebuilt from the row, while the folder is read from the box now, so if it was changed
// after listing, files absent from the new folder are skipped.
void KAN_HENDO_IMP::start() {
    if (!QvGlobal::FolderExists(store::valuationFileFolder())) {
        forms::MsgBox("復元先が存在しないか無効です！", forms::vbInformation);
        return;
    }
    const long count = KELMAR::CountCheckedRows(vaSpread1, 1);
    if (count == 0) {
        forms::MsgBox("復元したい行に印をつけてください！", forms::vbInformation);
        return;
    }
    CSMeter1.setRange(0, static_cast<double>(count));
    CSMeter1.setValue(0);
    if (forms::MsgBox("復元します。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
    core::session().OverwriteChoice = 0;
    int seen = 0, copied = 0;
    bool cancelled = false;
    for (int r = 1; r <= vaSpread1.MaxRows() && !cancelled; ++r) {
        if (!marked(vaSpread1, r)) continue;
        CSMeter1.setValue(++seen);
        // "01" and "234" join to the key "01234". The path comes back empty when the region cannot
        // be used in a file name.
        const std::string target = KAN_HENDO_DLG::RateFilePath(fileFolder(), vaSpread1.GetText(2, r) + vaSpread1.GetText(3, r),
                                                               vaSpread1.GetText(5, r));
        if (target.empty()) continue;
        const std::string name = fs::path(target).filename().string();
        // Source and target have the same file name and differ only in folder.
        const std::string source = shell::resolveCase(folder() + name);
        if (!QvGlobal::FileExists(source)) continue;
        if (refusedAsFolder(source, shell::resolveCase(target)) ||
            !askOverwrite(shell::resolveCase(target), vaSpread1.GetText(5, r), cancelled))
            continue;
        Text1.setText(name + "をコピーしています...");
        forms::DoEvents();
        if (!shell::isFolder(target) && shell::replaceByCopy(source, target) == 0) {
            vaSpread1.SetText(1, r, "0");
            ++copied;
        }
    }
    if (!cancelled) forms::MsgBox(std::to_string(copied) + "件のデータを復元しました！", forms::vbInformation);
    Text1.setText("");
}

// ---------------------------------------------------------------------------------------------

KAN_JITEN_EXP::KAN_JITEN_EXP(SO_JITEN& editor) : RateFileDialog("KAN_JITEN_EXP", "ファイル複写", false), editor_(editor) {}

// Works in two steps: the editor's rows are written to the valuation folder's own file, which is
// then copied to the chosen folder. The local file is therefore rewritten even if the copy fails
// afterwards.
void KAN_JITEN_EXP::start() {
    auto& grid = editor_.vaSpread1;
    const int n = grid.DataRowCnt();
    // Used on the way out once messages have been shown. The return after a declined question can
    // do without it, as the panel is not yet visible there.
    auto finish = [this] {
        SSPanel1[0].setVisible(false);
        Text1.setText("");
    };
    if (n == 0) {
        forms::MsgBox("変動率表が存在しません！", forms::vbInformation);
        return finish();
    }
    CSMeter1.setRange(0, n);
    CSMeter1.setValue(0);
    if (!QvGlobal::FolderExists(ImText1[0].text())) {
        forms::MsgBox("複写先が存在しないか無効です！", forms::vbInformation);
        return finish();
    }
    if (forms::MsgBox("'" + ImText1[0].text() + "' に複写しても良いですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
        return;
    const std::string local = fileFolder() + kJitenFile;
    core::ClsTextFile out;
    // lets go: the rates the editor shows, saved as the valuation folder's rate file before they are copied out
    if (!out.WriteOpenText(local, true)) {
        forms::MsgBox(out.LastError(), forms::vbExclamation);
        return finish();
    }
    SSPanel1[0].setVisible(true);
    // The first record holds a marker text and the row count; list() in KAN_JITEN_IMP reads the
    // count back as field 2. The second argument is true on the last field of a record.
    out.FileWriteNonObj(core::RecordValue::text("SO2022"), false);
    out.FileWriteNonObj(core::RecordValue::number(n), true);
    // An empty rate is written as the number 0, so a blank does not survive the round trip; other
    // cells go out as the text shown.
    auto numberOrText = [](const std::string& cell) {
        return cell.empty() ? core::RecordValue::number(0) : core::RecordValue::text(cell);
    };
    for (int i = 1; i <= n; ++i) {
        // Each record is running number, name, yearly rate, monthly rate. The import skips the
        // first and reads fields 2 to 4.
        out.FileWriteNonObj(core::RecordValue::number(i), false);
        out.FileWriteNonObj(core::RecordValue::text(grid.GetText(1, i)), false);
        out.FileWriteNonObj(numberOrText(grid.GetText(2, i)), false);
        out.FileWriteNonObj(numberOrText(grid.GetText(3, i)), true);
        CSMeter1.setValue(i);
    }
    // The close is checked before the copy, so a file that could not be finished is not carried
    // out.
    if (!out.CloseText()) {
        forms::MsgBox(out.LastError(), forms::vbExclamation);
        return finish();
    }
    if (T_sisan::CopyFileChecked(local, folder() + kJitenFile, true))
        forms::MsgBox(std::to_string(n) + "件のデータを複写しました！", forms::vbInformation);
    finish();
}

// ---------------------------------------------------------------------------------------------

KAN_JITEN_IMP::KAN_JITEN_IMP(SO_JITEN& editor) : RateFileDialog("KAN_JITEN_IMP", "ファイル復元", true), editor_(editor) {
    core::ClaSpread spd;
    spd.StartObject(vaSpread1);
    vaSpread1.setMaxCols(4);
    vaSpread1.setMaxRows(0);
    spd.CellValue(1, 0, "印");
    spd.ColWidth(1, 4);
    spd.ColWidth(2, 24);
    spd.CellValue(2, 0, "地　域　名");
    spd.CellValue(3, 0, "年間変動率");
    spd.CellValue(4, 0, "月率変動率");
    for (int c = 2; c <= 4; ++c) spd.CellLock(c, -1, true);
    // Lists the file as soon as the folder in the box contains one. The existence test comes first
    // because list() reports a missing file with a message, which would otherwise appear while a
    // path is being typed.
    ImText1[0].onChange = [this] {
        const std::string text = ImText1[0].text();
        if (!text.empty() && QvGlobal::FileExists(shell::resolveCase(folder() + kJitenFile))) list();
    };
}

void KAN_JITEN_IMP::list() {
    core::ClaSpread spd;
    spd.StartObject(vaSpread1);
    // Emptied before any check, so a failed read leaves no rows from the previous folder.
    vaSpread1.setMaxRows(0);
    const std::string path = shell::resolveCase(folder() + kJitenFile);
    if (!QvGlobal::FileExists(path)) {
        forms::MsgBox("復元するファイルが存在しません！", forms::vbExclamation);
        return;
    }
    core::ClsTextFile in;
    // Reading continues while the result is 0. The record read here is the header, which leaves
    // the reader at the first data record.
    if (!in.ReadOpenText(path) || in.FileReadExNonObj(false) != 0) {
        forms::MsgBox("復元するファイルが存在しません！", forms::vbExclamation);
        return;
    }
    // The count is an upper limit: 5 with three records gives three rows, 2 with three records
    // gives two.
    const double count = QvGlobal::LeadingNumber(in.COLDATA(2));
    if (count <= 0) {
        forms::MsgBox("対象データが存在しません！", forms::vbInformation);
        return;
    }
    // The rows are the records the file holds, up to its count.
    for (int i = 1; i <= count && in.FileReadExNonObj(false) == 0; ++i) {
        const int r = vaSpread1.MaxRows() + 1;
        vaSpread1.setMaxRows(r);
        spd.SetupCellTypeCheck(1, r, true, "");
        // Fields 2 to 4 fall into the columns of the same number; column 1 is the mark.
        vaSpread1.SetText(2, r, in.COLDATA(2));
        vaSpread1.SetText(3, r, in.COLDATA(3));
        vaSpread1.SetText(4, r, in.COLDATA(4));
    }
    // All rows start marked, unlike the list of monthly-rate files, so the whole file can be
    // restored at once.
    if (vaSpread1.MaxRows() > 0) KELMAR::SetCheckColumn(vaSpread1, 1, 1);
}

// The name is searched in all rows before a new one is offered, so a known region is updated and
// not added twice. With 50 rows and 12 in use a new name gets row 13; with all 50 in use the
// result is 0. An empty name matches the first row without a name.
int KAN_JITEN_IMP::FindJitenRow(const std::string& name) const {
    const auto& grid = editor_.vaSpread1;
    for (int r = 1; r <= grid.MaxRows(); ++r)
        if (grid.GetText(1, r) == name) return r;
    const int data = grid.DataRowCnt();
    return data < grid.MaxRows() ? data + 1 : 0;
}

// Puts the marked rows into the editor's grid and writes no file. The values come from the list as
// it was read, not from the folder again.
void KAN_JITEN_IMP::start() {
    const long count = KELMAR::CountCheckedRows(vaSpread1, 1);
    if (count == 0) {
        forms::MsgBox("復元したい行に印をつけてください！", forms::vbInformation);
        return;
    }
    CSMeter1.setRange(0, static_cast<double>(count));
    CSMeter1.setValue(0);
    if (forms::MsgBox("復元します。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
    auto& grid = editor_.vaSpread1;
    int placed = 0;
    for (int i = 1; i <= vaSpread1.MaxRows(); ++i) {
        if (!marked(vaSpread1, i)) continue;
        // Looked up anew for each row, after the previous one was written. If a name occurs twice
        // in the list, the second finds the first one's row and replaces its rates.
        const int r = FindJitenRow(vaSpread1.GetText(2, i));
        // The editor is full and does not know the name; the row is passed over and not counted.
        if (r == 0) continue;
        grid.SetText(1, r, vaSpread1.GetText(2, i));
        grid.SetText(2, r, vaSpread1.GetText(3, i));
        grid.SetText(3, r, vaSpread1.GetText(4, i));
        // Advances for rows actually placed, so the meter stops short of its end when some were
        // passed over.
        CSMeter1.setValue(++placed);
    }
    if (placed == 0) forms::MsgBox("地域リストの対象行に印をつけてください！", forms::vbInformation);
    else forms::MsgBox(std::to_string(placed) + "件のデータを復元しました！", forms::vbInformation);
    Text1.setText("");
}

}  // namespace rate_files
