/*
 * Lists what the Excel workbooks of one folder contain and imports the ticked entries as a single
 * run. Step 0 takes the folder and the workbook form, next() scans that folder into the grid, and
 * start() checks the inputs before RunImport works through the ticks. The grid is the state
 * between the steps: ScanFolder writes path, number and land use into its cells and RunImport
 * reads them back from there. Disp resets the screen and reloads the stored settings at each
 * showing, and unloading the form writes them back.
 */
#include "exchange/xls_import/SO_IMP_XLS.h"

#include <algorithm>
#include <filesystem>

#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "core/grid/cla_spread.h"
#include "exchange/xls_import/import_engine.h"
#include "exchange/xls_import/xls_import.h"
#include "output/mdu_output.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/xlsx/xlsx.h"
#include "store/creator.h"

namespace fs = std::filesystem;

namespace {

forms::FormRegistration<SO_IMP_XLS> registrationOfSO_IMP_XLS("SO_IMP_XLS");

const char* const kSection = "SO_IMP_XLS";
// Tab-separated choices. The leading tab puts a blank entry first, which stands for "not chosen
// yet" and which RunImport refuses.
const char* const kLandUses = "\t住宅地\t商業地\t工業地\t大工場\tゴルフ";

std::string lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of Japanese text would give where char is signed.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void warn(const std::string& text) { forms::MsgBox(text, forms::vbExclamation); }

// Strict "less" for sorting: digit runs compare by value, everything else byte by byte. "成城2"
// comes before "成城10" because the runs "2" and "10" differ in length. Runs are compared as text
// and never converted, so a very long number cannot overflow.
bool naturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t i2 = i, j2 = j;
            while (i2 < a.size() && digit(a[i2])) ++i2;
            while (j2 < b.size() && digit(b[j2])) ++j2;
            std::string x = a.substr(i, i2 - i), y = b.substr(j, j2 - j);
            // Leading zeros go first, so that the longer run is the larger number. For a run of
            // zeros only, find_first_not_of gives npos and min() limits the erase to the whole
            // run, leaving an empty string that sorts below every other number.
            x.erase(0, std::min(x.find_first_not_of('0'), x.size()));
            y.erase(0, std::min(y.find_first_not_of('0'), y.size()));
            if (x.size() != y.size()) return x.size() < y.size();
            if (x != y) return x < y;
            i = i2;
            j = j2;
            continue;
        }
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // One string is used up here, so the one with less left comes first. "a07" and "a7" both have
    // nothing left and count as equal.
    return a.size() - i < b.size() - j;
}

}  // namespace

// The workbook cache is created with the dialog and lives as long as it does; ScanFolder and
// RunImport both open their workbooks through it.
SO_IMP_XLS::SO_IMP_XLS() : Form("SO_IMP_XLS", "エクセルインポート"), cache_(std::make_unique<xls_import::WorkbookCache>()) {
    setDialog(true);
    setControlBox(false);
    setSize(12800, 8400);
    PanStep.add(0);
    PanStep.add(1).setVisible(false);
    Label1.add(0).setCaption("取り込みを行うExcelファイルを指定します。");
    imTxt.add(0).setSize(6600, 0);
    Command1.add(0).setCaption("参照(&R)...");
    Frame1.setCaption("エクセルの種類");
    Option2.setCaption("【正式版】計算式無し");
    Option1.setCaption("【参考版】計算式入り");
    Option2.setParent(&Frame1);
    Option1.setParent(&Frame1);
    static const char* const kNotes[] = {
        "※注意",
        "当機能にてエクセルデータを取り込んでも、完全に再現できるものではありません。",
        "新規に手入力する際の入力支援としてご利用ください。",
        "取引事例・造成事例は、評価書とリンクする部分で、事例カードの詳細情報不足の為正しく表示が出来ません。",
        "S-4-3 r,g情報不足、個性率内訳情報不足"};
    for (int i = 0; i < 5; ++i) {
        lblNote.add(i).setCaption(kNotes[i]);
        lblNote[i].setParent(&PanStep[0]);
    }
    lblNote[0].setForeColor(0x0000C0);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[0], &imTxt[0], &Command1[0], &Frame1})
        c->setParent(&PanStep[0]);
    Label1.add(1).setCaption("対象データの選択:");
    // The index of these buttons is the mode that checkRows receives: 0 ticks all, 1 toggles, 2
    // clears. Reordering them changes what they do.
    CmdCheck.add(0).setCaption("全て選択(&A)");
    CmdCheck.add(1).setCaption("選択の切替(&S)");
    CmdCheck.add(2).setCaption("選択の解除(&X)");
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[1], &CmdCheck[0], &CmdCheck[1], &CmdCheck[2], &Spd})
        c->setParent(&PanStep[1]);
    CmdCancel.setCaption("閉じる");
    CmdBack.setCaption("戻る");
    CmdNext.setCaption("次へ");
    CmdOK.setCaption("開始");
    lblBar.add(0).setCaption("※エクセルが起動していると正常に動作しません。");
    lblBar.add(1).setCaption("※この機能は、Excelがインストールされていないパソコンでは、正常に動作しません。");
    for (forms::Control* c : std::initializer_list<forms::Control*>{&CmdCancel, &CmdBack, &CmdNext, &CmdOK, &lblBar[0], &lblBar[1]})
        c->setParent(&PanBar);
    SetupGrid();
    LayoutControls();

    onLoad = [this] { MduWnd::RestoreWindowPos(*this, true); };
    onUnload = [this] {
        MduWnd::SaveWindowPos(*this, true);
        SaveSettings();
    };
    Command1.onClick([this](int) { browse(); });
    CmdCheck.onClick([this](int i) { checkRows(i); });
    CmdNext.onClick = [this] { next(); };
    CmdBack.onClick = [this] {
        if (step_ == 1) ShowStep(0);
    };
    CmdOK.onClick = [this] { start(); };
    CmdCancel.onClick = [this] { close(); };
}

SO_IMP_XLS::~SO_IMP_XLS() = default;

void SO_IMP_XLS::LayoutControls() {
    row({&Label1[0]}, &PanStep[0]);
    row({&imTxt[0], &Command1[0], forms::stretch()}, &PanStep[0]);
    row({&Option2, &Option1, forms::stretch()}, &Frame1);
    row({&Frame1}, &PanStep[0]);
    for (int i = 0; i < 5; ++i) row({&lblNote[i]}, &PanStep[0]);
    row({&Label1[1], forms::stretch(), &CmdCheck[0], &CmdCheck[1], &CmdCheck[2]}, &PanStep[1]);
    forms::LayoutItem grid;
    grid.control = &Spd;
    row(std::vector<forms::LayoutItem>{grid}, &PanStep[1], true);
    row({&lblBar[0]}, &PanBar);
    row({&lblBar[1]}, &PanBar);
    row({forms::stretch(), &CmdCancel, &CmdBack, &CmdNext, &CmdOK}, &PanBar);
    // One row for the step panels: only the current one shows, and it takes the whole row.
    std::vector<forms::LayoutItem> panels(2);
    panels[0].control = &PanStep[0];
    panels[1].control = &PanStep[1];
    row(std::move(panels));
    layout().rows.back().expand = true;
    row({&PanBar});
}

void SO_IMP_XLS::SetupGrid() {
    core::ClaSpread spd;
    spd.StartObject(Spd);
    Spd.setMaxCols(6);
    Spd.setMaxRows(0);
    // Headings and widths go by position into columns 1 to 6, while the rest of the code addresses
    // the same columns through the kCol constants, so a change of order has to be made in both.
    static const char* const kHeads[] = {"印", "種類", "標準地番号", "標準地区分", "ファイル名", "ファイルパス"};
    static const double kWidths[] = {4, 14, 30, 12, 30, 10};
    for (int c = 1; c <= 6; ++c) {
        spd.CellValue(c, 0, kHeads[c - 1]);
        spd.ColWidth(c, kWidths[c - 1]);
    }
    spd.RowHeight(0, 20);
    // The path is of no use to the user but must stay in the grid: RunImport takes it from this
    // column to open the workbook again.
    spd.CellHidden(kColPath, -4, true);
    spd.EndObject();
}

std::string SO_IMP_XLS::cellText(int col, int row) { return Spd.GetText(col, row); }
void SO_IMP_XLS::setCellText(int col, int row, const std::string& text) { Spd.SetText(col, row, text); }

void SO_IMP_XLS::SetLandUseList(int r) {
    core::ClaSpread spd;
    spd.StartObject(Spd);
    spd.SetupCellTypeComboBox(kColLandUse, r, true);
    spd.CellCboData(kColLandUse, r, kLandUses);
    spd.CellCboSelIndex(kColLandUse, r, 0);
    spd.EndObject();
}

void SO_IMP_XLS::ClearScreen() {
    imTxt[0].setText("");
    Option1.setValue(false);
    Option2.setValue(false);
    Spd.setMaxRows(0);
    setCaption("エクセル評価書取込");
    ShowStep(0);
    CmdBack.setEnabled(false);
    // Forgetting the scanned folder makes the next step scan again even if the same path comes
    // back from the settings; the grid has just been emptied.
    lastScanned_.clear();
}

std::string SO_IMP_XLS::settingsFile() const { return store::valuationFileFolder() + "/ExcelImport.ini"; }

void SO_IMP_XLS::LoadSettings() {
    imTxt[0].setText(QvGlobal::ReadIni(kSection, "取込元フルパス", settingsFile()));
    // Only "1" selects the reference form. Any other stored value, or none at all, selects the
    // official one, so exactly one of the two options is set.
    const bool reference = QvGlobal::ReadIni(kSection, "様式フラグ", settingsFile()) == "1";
    Option1.setValue(reference);
    Option2.setValue(!reference);
}

void SO_IMP_XLS::SaveSettings() {
    // The settings file lies in the valuation folder; if that folder is gone, the settings are
    // dropped without a message.
    if (!QvGlobal::FolderExists(store::valuationFileFolder())) return;
    QvGlobal::WriteIni(kSection, "取込元フルパス", settingsFile(), imTxt[0].text());
    QvGlobal::WriteIni(kSection, "様式フラグ", settingsFile(), Option1.value() ? "1" : "2");
}

// ClearScreen has to run before LoadSettings, since it blanks the path and both options that
// LoadSettings then fills.
void SO_IMP_XLS::InitWizard() {
    ClearScreen();
    LoadSettings();
    SetupGrid();
}

void SO_IMP_XLS::Disp(forms::Form* caller) {
    caller_ = caller;
    if (!isLoaded()) Load();
    InitWizard();
    imTxt[0].setFocus();
    Show(true);
}

void SO_IMP_XLS::ShowStep(int n) {
    // Every value other than 1 counts as step 0, so one panel is always visible and just one of
    // the back and next buttons is enabled.
    step_ = n == 1 ? 1 : 0;
    PanStep[0].setVisible(step_ == 0);
    PanStep[1].setVisible(step_ == 1);
    CmdNext.setEnabled(step_ != 1);
    CmdBack.setEnabled(step_ != 0);
}

void SO_IMP_XLS::browse() {
    const std::string chosen =
        MduOutput::BrowseForFolder(this, MduOutput::FolderOfPath(imTxt[0].text()),
                                   "取り込みを行うExcelファイルの原本が保存されているフォルダを指定して下さい。");
    // An empty result leaves the path already in the box as it was.
    if (!chosen.empty()) imTxt[0].setText(chosen);
}

void SO_IMP_XLS::next() {
    if (step_ != 0) return;
    if (imTxt[0].text().empty()) {
        warn("取込元を選択してください。");
        return;
    }
    ShowStep(1);
    // An unchanged path, ignoring ASCII case, keeps the existing list, so going back and forth
    // does not lose the user's ticks and land uses. Files added to the folder meanwhile are not
    // picked up by this.
    if (lower(imTxt[0].text()) == lower(lastScanned_)) return;
    ScanFolder();
    lastScanned_ = imTxt[0].text();
}

void SO_IMP_XLS::checkRows(int mode) {
    for (int r = 1; r <= Spd.MaxRows(); ++r) {
        const bool on = Spd.GetText(kColMark, r) == "1";
        Spd.SetText(kColMark, r, mode == 0 ? "1" : mode == 1 ? (on ? "0" : "1") : "0");
    }
}

void SO_IMP_XLS::ScanFolder() {
    Spd.setMaxRows(0);
    const std::string folder = imTxt[0].text();
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable folder from throwing: the loop ends
    // and the check for an empty list below reports it. Subfolders are not searched.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string ext = lower(it->path().extension().string());
        if ((ext == ".xls" || ext == ".xlsx") && it->is_regular_file(ec)) files.push_back(it->path());
    }
    // The order the file system gives is no order a user can follow: the list goes by name, numbers
    // in names by their value ("成城2" before "成城10").
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return naturalLess(a.string(), b.string()); });
    // This return comes before the hourglass and the redraw lock are set, so there is nothing to
    // restore.
    if (files.empty()) {
        warn("指定されたフォルダには、xlsファイルまたはxlsxファイルがありません。");
        return;
    }
    setMousePointer(forms::vbHourglass);
    Spd.setReDraw(false);
    core::ClaSpread spd;
    spd.StartObject(Spd);
    for (const auto& file : files) {
        MduOutput::Workbook book;
        std::string error;
        if (!cache_->open(file.string(), book, error)) {
            warn("取込元のエクセルファイルが開けませんでした。");
            // Leaves the loop rather than the function, so that redraw and the mouse pointer are
            // restored below. Rows listed so far stay.
            break;
        }
        const auto rows = xls_import::ScanWorkbook(book, [](const std::string& name) { warn(name + "が開けませんでした。"); });
        // A workbook gets as many grid rows as the scan found entries, each repeating the file
        // name and path.
        for (const auto& row : rows) {
            const int r = Spd.MaxRows() + 1;
            Spd.setMaxRows(r);
            spd.SetupCellTypeCheck(kColMark, r, true, "");
            for (int c : {kColKind, kColNumber, kColFile, kColPath}) {
                spd.SetupCellTypeEdit(c, r, 0, c == kColPath ? 200 : 40, 0, 0, false);
                spd.CellLock(c, r, true);
            }
            spd.CellLock(kColMark, r, false);
            // Has to precede the SetText of the land use below, because building the list selects
            // its blank first entry.
            SetLandUseList(r);
            spd.CellLock(kColLandUse, r, false);
            spd.RowHeight(r, 12);
            for (int c = 1; c <= 6; ++c) spd.CellForeColor(c, r, 0xFF0000);
            Spd.SetText(kColMark, r, "1");
            Spd.SetText(kColKind, r, row.kind);
            Spd.SetText(kColNumber, r, row.number);
            Spd.SetText(kColLandUse, r, row.landUse);
            Spd.SetText(kColFile, r, file.filename().string());
            Spd.SetText(kColPath, r, file.string());
        }
    }
    spd.EndObject();
    Spd.setReDraw(true);
    setMousePointer(forms::vbDefault);
}

bool SO_IMP_XLS::CheckSourceFolder() {
    const std::string folder = xls_import::trim(imTxt[0].text());
    if (folder.empty()) {
        warn("エクセルが保存されているフォルダを指定してください。");
        return false;
    }
    if (!QvGlobal::FolderExists(folder)) {
        warn("エクセル保存されているフォルダが見つかりません。\r\nフォルダを再度選択してください。");
        return false;
    }
    return true;
}

bool SO_IMP_XLS::CheckExcelNotRunning() {
    // The engine runs with a private profile, so another spreadsheet program on the machine does it no
    // harm; only a conversion of our own that is still under way is a reason to wait.
    if (xls_import::WorkbookCache::converting()) {
        warn("既にエクセルが起動しています。\r\n開いているエクセルを全て閉じてから再実行してください。");
        return false;
    }
    return true;
}

void SO_IMP_XLS::start() {
    if (!CheckSourceFolder()) return;
    if (!CheckExcelNotRunning()) return;
    // Set before the import starts: 2 for the form without formulas, 1 for the one with them, the
    // same digits SaveSettings stores.
    MduOutput::outputGlobals().ExcelOutputKind = Option2.value() ? 2 : 1;
    RunImport();
}

// Both checks on the ticked rows come before BeginRun, so a refusal leaves no run open. From then
// on, each way out of the function goes through EndRun.
void SO_IMP_XLS::RunImport() {
    std::vector<int> ticked;
    for (int r = 1; r <= Spd.MaxRows(); ++r)
        if (Spd.GetText(kColMark, r) == "1") ticked.push_back(r);
    if (ticked.empty()) {
        warn("取込対象が選択されていません。");
        return;
    }
    // One ticked row without a land use refuses the whole run; rows that are not ticked may stay
    // blank.
    for (int r : ticked)
        if (xls_import::trim(Spd.GetText(kColLandUse, r)).empty()) {
            warn("標準地区分を選択してください。");
            return;
        }
    setMousePointer(forms::vbHourglass);
    auto& run = xls_import::run();
    run.BeginRun();
    int failed = 0;
    for (int r : ticked) {
        const std::string path = Spd.GetText(kColPath, r);
        MduOutput::Workbook book;
        std::string error;
        // A workbook that cannot be opened stops the run here, unlike one that fails while being
        // imported, which is only counted. The remaining ticked rows are not tried and no
        // completion message appears.
        if (!cache_->open(path, book, error)) {
            // What the workbooks before it brought is kept.
            try {
                run.EndRun();
            } catch (const std::exception& e) {
                warn(e.what());
            }
            setMousePointer(forms::vbDefault);
            warn("取込元のエクセルファイルが開けませんでした。");
            return;
        }
        // With three rows ticked and the second one throwing, the first and third are still
        // imported and the closing message reports 1件 as failed.
        try {
            xls_import::ImportWorkbookWhole(book, Spd.GetText(kColNumber, r), Spd.GetText(kColLandUse, r),
                                            [](const std::string& name) { warn(name + "が開けませんでした。"); });
        } catch (const std::exception& e) {
            // The workbook's private copies are dropped: the file stays as it was before it.
            ++failed;
            warn(Spd.GetText(kColFile, r) + "\r\n" + e.what() + "\r\nこのファイルは取り込まれませんでした。");
        }
    }
    try {
        // If ending the run throws, the user is told that nothing was saved, and the return keeps
        // the completion message from following.
        run.EndRun();
    } catch (const std::exception& e) {
        setMousePointer(forms::vbDefault);
        warn(std::string(e.what()) + "\r\n取り込んだ内容は保存されませんでした。");
        return;
    }
    setMousePointer(forms::vbDefault);
    std::string done = "エクセルからのデータ取込が完了しました。";
    if (failed > 0) done += "\r\n（取り込めなかったファイル：" + std::to_string(failed) + "件）";
    forms::MsgBox(done, forms::vbInformation);
}
