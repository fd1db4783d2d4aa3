/*
 * Copies comparison tables and factor formats in one run, into or out of the open file, and can
 * also read them from the sibling product's folders. The option chosen decides the route: options
 * 0 to 2 pass over the zone-mapping panel and take four steps, options 3 and 4 go through it and
 * take five. next() and back() therefore keep stepNumber_ apart from the panel index. RunExchange
 * upgrades the data, lists it and copies it, kind by kind; for the sibling it first makes a work
 * copy and moves source_ to it, so the folders must be resolved afresh before each run.
 */
#include "exchange/comparison_tables/SO_WizHijunAll.h"

#include <cstdio>

#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/work_files.h"
#include "core/grid/cla_spread.h"
#include "core/grid/kelmar_controls.h"
#include "exchange/comparison_tables/table_support.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "store/factor_items.h"
#include "tables/hjn_state.h"
#include "tables/hjn_store.h"
#include "tables/you4_store.h"
#include "upgrade/data_upgrades.h"

namespace exchange::comparison {

namespace {

const char* const kAllOptions[] = {"基本マスタから読込", "データを基本マスタへ転送", "別のファイルから読込",
                                "地価公示（BrontalKO）から読込", "地価調査（BrontalCO）から読込"};

// Pads a file number to the folder name's four digits: 12 gives "0012". A longer number is not
// cut, so 12345 stays "12345".
std::string allFourDigits(long n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04ld", n);
    return buf;
}

}  // namespace

SO_WizHijunAll::SO_WizHijunAll()
    : HijunExchange("SO_WizHijunAll", "比準表・要因項目データ授受ウィザード",
                    {"対象データの種類を選択します。", "処理を選択します。", "対象の比準表名を選択します。",
                     "鑑定の用途区分を相続の用途区分に変更します。", "準備完了！"},
                    "ImText1") {
    setSize(9145, 8160);
    lblTitle[0].setCaption("比準表・要因項目一括データ授受");
    buildKindStep(0);

    // STEP 2
    for (int i = 0; i < 5; ++i) {
        SSOption1.add(i).setCaption(kAllOptions[i]);
        SSOption1[i].setParent(&Frame1);
    }
    Frame1.setParent(&PanWiz[1]);
    lblSource.setParent(&PanWiz[1]);
    Combo1[1].setParent(&PanWiz[1]);
    Combo1[1].setSize(5400, 0);
    Frame2.setCaption("新QVBrontalのﾊﾟｽ指定 (\\Tovalen\\Brontalのフォルダを指定してください。)");
    Frame2.setParent(&PanWiz[1]);
    ImBrontalTxtPath.setParent(&Frame2);
    ImBrontalTxtPath.setSize(5400, 0);
    cmdBrontal.setCaption("参照(&R)");
    cmdBrontal.setParent(&Frame2);
    row({&lblStep[1]}, &PanWiz[1]);
    row({&Frame1, forms::stretch()}, &PanWiz[1]);
    for (int i = 0; i < 5; ++i) row({&SSOption1[i], forms::stretch()}, &Frame1);
    row({&lblSource, &Combo1[1], forms::stretch()}, &PanWiz[1]);
    row({&Frame2}, &PanWiz[1]);
    row({&ImBrontalTxtPath, &cmdBrontal, forms::stretch()}, &Frame2);

    // STEP 3
    buildFilterStep(2, true);

    // STEP 4
    ImText1.add(0).setMaxLength(100, forms::LengthUnit::Chars);
    ImText1[0].setSize(3600, 0);
    ImText1[0].setParent(&PanWiz[3]);
    Label1.add(0).setCaption("変更する");
    Label1.add(1).setCaption("比準表名");
    Label1[0].setParent(&PanWiz[3]);
    Label1[1].setParent(&PanWiz[3]);
    lblNote.add(0).setCaption("※空白の場合は取り込み元の比凖表名を使用します。");
    lblNote.add(1).setCaption("※相続の用途区分に、指定されたデータのみ取り込みます。");
    for (auto& l : lblNote) {
        l.setParent(&PanWiz[3]);
        l.setForeColor(forms::rgb(0, 0, 255));
    }
    Spd.setParent(&PanWiz[3]);
    setupMappingGrid();
    row({&lblStep[3]}, &PanWiz[3]);
    row({&Label1[0], forms::stretch()}, &PanWiz[3]);
    List2.setParent(&PanWiz[3]);
    List2.setVisible(false);
    List2.setBackColor(forms::rgb(0, 128, 128));
    List2.setForeColor(forms::rgb(255, 255, 255));
    List2.setSize(3600, 1800);
    List2.onClick = [this] { dropDownChosen(); };
    row({&Label1[1], &ImText1[0], forms::stretch()}, &PanWiz[3]);
    row({forms::caption("", 800), &List2, forms::stretch()}, &PanWiz[3]);
    row({&lblNote[0]}, &PanWiz[3]);
    row({&lblNote[1]}, &PanWiz[3]);
    forms::LayoutItem grid;
    grid.control = &Spd;
    row(std::vector<forms::LayoutItem>{grid}, &PanWiz[3], true);

    // The ready panel
    row({&lblStep[4]}, &PanWiz[4]);
    finishLayout();

    SSOption1.onClick([this](int i) { chooseOption(i); });
    Combo1[1].onClick = [this] { fileChosen(); };
    cmdBrontal.onClick = [this] { browseSibling(); };
    cmdExtract.onClick = [this] { hideDropDown(); };
    cmdList.onClick([this](int i) {
        hideDropDown();
        if (i == 0 || i == 1) setAllChecks(vaSpread1, i == 0);
        else ResolveFolders();
    });
    Spd.onGotFocus = [this] { hideDropDown(); };
    CmdNext.onClick = [this] { next(); };
    CmdBack.onClick = [this] { back(); };
    ImText1.onKeyDown([this](int i, int& key, int) {
        if (key == 13 && i == 2) ImText1[3].setFocus();
    });
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        savedFlag_ = ::tables::WizardBatchFlag();
        ::tables::WizardBatchFlag() = 1;
        // The sibling's path comes from the program-wide settings, with a folder below the program
        // folder as the fallback. The box has to be filled before enableSiblingOptions, which
        // reads the path from it.
        std::string sibling = KELMAR::ReadKelmarIni("Brontalｼｽﾃﾑﾊﾟｽ", "ImBrontalTxtPath");
        if (sibling.empty()) sibling = QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "Tovalen/Brontal";
        ImBrontalTxtPath.setText(sibling);
        enableSiblingOptions();
    };
    onUnload = [this] { closing(); };
}

SO_WizHijunAll::~SO_WizHijunAll() = default;

// Also serves as the reset: setting the rows to 0 drops the mapping of an earlier source before
// FillMappingRows adds new rows.
void SO_WizHijunAll::setupMappingGrid() {
    core::ClaSpread spd;
    spd.StartObject(Spd);
    Spd.setMaxCols(2);
    Spd.setMaxRows(0);
    spd.CellValue(1, 0, "鑑定の用途区分");
    spd.CellValue(2, 0, "変更する相続の用途区分");
    spd.ColWidth(1, 15);
    spd.ColWidth(2, 15);
    spd.EndObject();
}

std::string SO_WizHijunAll::siblingFolder() const { return Trimmed(ImBrontalTxtPath.text()); }

// Each sibling option depends on its own subfolder: with KOUJI present and COUSA absent, option 3
// is enabled and option 4 is not. An empty path disables both, so a bare subfolder name is never
// looked up.
void SO_WizHijunAll::enableSiblingOptions() {
    const std::string s = QvGlobal::AddPathSeparator(siblingFolder());
    SSOption1[3].setEnabled(!siblingFolder().empty() && QvGlobal::FolderExists(s + "KOUJI"));
    SSOption1[4].setEnabled(!siblingFolder().empty() && QvGlobal::FolderExists(s + "COUSA"));
}

void SO_WizHijunAll::Prepare(forms::Form* caller, int mode) {
    caller_ = caller;
    mode_ = mode;
    Load();
    // All kinds: the selection grid, its buttons and the extract button stay hidden.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&vaSpread1, &cmdList[0], &cmdList[1], &cmdList[2],
                                                                  &lblPath, &cmdExtract})
        c->setVisible(false);
    Command2[0].setEnabled(true);
    Command2[1].setEnabled(true);
    const auto& o = core::openFile();
    // If the open file is the base master, options 0 and 1 would have the same folder on both
    // sides, so they are disabled and option 2 becomes the start.
    const bool own = !SameFolder(o.CurrentFileFolder, core::openFile().BaseDataFolder);
    SSOption1[0].setEnabled(own);
    SSOption1[1].setEnabled(own);
    SSOption1[2].setEnabled(true);
    SSOption1[own ? 0 : 2].setValue(true);
    chooseOption(own ? 0 : 2);
    stepNumber_ = 1;
    LoadUseZoneChoices();
    const std::string hjn = QvGlobal::AddPathSeparator(o.CurrentFileFolder) + T_sisan::kHjnFileName;
    const std::string you = QvGlobal::AddPathSeparator(o.CurrentFileFolder) + T_sisan::kYou4FileName;
    // Both databases are created if missing, so the name list of box 0 and the later copy find a
    // file in the open folder.
    if (!QvGlobal::FileExists(hjn)) T_sisan::CreateHjnDatabase(hjn);
    if (!QvGlobal::FileExists(you)) T_sisan::CreateYou4Database("SO_YOU", 0, you);
    ShowStep(0);
}

void SO_WizHijunAll::Disp(forms::Form* caller, int mode) {
    Prepare(caller, mode);
    Show(true);
}

// --- steps ------------------------------------------------------------------------------------------

void SO_WizHijunAll::enterStep(int n) {
    hideDropDown();
    // The caption uses the step counter, not the panel index: the ready panel is index 4 but reads
    // "Step 4/4" for options 0 to 2 and "Step 5/5" for the sibling.
    setCaption("比準表・要因項目データ授受ウィザード　 Step " + std::to_string(stepNumber_) + "/" + std::to_string(stepTotal_));
    if (n == 2 && !listLoaded_) ResolveFolders();
}

// A refused check returns before the counter moves, so counter and panel stay in step. From panel
// 2 a sibling source goes to panel 3, whose rows are built first; other sources jump to panel 4,
// and the counter still rises by one, from 3 to 4.
void SO_WizHijunAll::next() {
    hideDropDown();
    const int panel = currentStep();
    if (panel == 4) return;
    if (!(siblingSource() ? ValidateSiblingStep(panel) : ValidateStep(panel))) return;
    ++stepNumber_;
    int target = panel + 1;
    if (panel == 2) {
        if (siblingSource()) FillMappingRows();
        else target = 4;
    }
    ShowStep(target);
}

// Mirrors next() without any checks: from the ready panel an own source returns to panel 2 and a
// sibling source to panel 3, and the counter drops by one in both cases.
void SO_WizHijunAll::back() {
    hideDropDown();
    const int panel = currentStep();
    if (panel == 0) return;
    --stepNumber_;
    ShowStep(panel == 4 && !siblingSource() ? 2 : panel - 1);
}

void SO_WizHijunAll::chooseOption(int index) {
    if (index < 0 || index > 4) return;
    // Set before ResolveFolders, which picks its branch and the sibling subfolder from it.
    option_ = index;
    clearSelection();
    Combo1[1].setVisible(false);
    lblSource.setVisible(false);
    ResolveFolders();
    std::string list;
    if (index == 2) list = QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + "SO_FILE.MDB";
    else if (index == 3) list = QvGlobal::AddPathSeparator(siblingFolder()) + "KOUJI/KO_FILE.MDB";
    else if (index == 4) list = QvGlobal::AddPathSeparator(siblingFolder()) + "COUSA/CO_FILE.MDB";
    FillSourceFileList(list);
    // The total follows the route, so the ready panel's heading is rewritten with it: "STEP 4" for
    // options 0 to 2, "STEP 5" for 3 and 4.
    stepTotal_ = index <= 2 ? 4 : 5;
    lblStep[4].setCaption("STEP " + std::to_string(stepTotal_) + " 準備完了！");
    Combo1[1].setVisible(index >= 2);
    lblSource.setVisible(index >= 2);
    // The new name and both filters belong to the former source; kept, they could match nothing in
    // the new one.
    for (int i : {0, 2, 3}) ImText1[i].setText("");
    // Refreshes the caption of the panel on show, since its total may just have changed, for
    // example from "Step 2/4" to "Step 2/5".
    if (isLoaded() && PanWiz[currentStep()].visible()) enterStep(currentStep());
}

void SO_WizHijunAll::fileChosen() {
    if (isLoading() || Combo1[1].ListIndex() <= 0) return;
    clearSelection();
    ResolveFolders();
}

// Options 0 to 2 use the shared rule. For the sibling, the destination is fixed to the open file
// and the source is built from the number held in the chosen combo row: option 3 with number 12
// gives KOUJI/0012 below the sibling's folder. Without a chosen row source_ stays empty, which the
// callers test for.
void SO_WizHijunAll::ResolveFolders() {
    if (option_ <= 2) {
        resolveOwnFolders();
        return;
    }
    source_.clear();
    dest_.clear();
    lblPath.setCaption("");
    const forms::ComboBox& c = Combo1[1];
    fileRow_ = c.ListIndex() > 0 ? c.ItemData(c.ListIndex()) : 0;
    if (fileRow_ > 0)
        source_ = QvGlobal::AddPathSeparator(QvGlobal::AddPathSeparator(siblingFolder()) + (option_ == 3 ? "KOUJI/" : "COUSA/") +
                                             allFourDigits(fileRow_));
    dest_ = QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder);
    lblPath.setCaption(source_);
}

void SO_WizHijunAll::browseSibling() {
    const std::string chosen = QvGlobal::BrowseFolderFrom(this, "", siblingFolder(), 0);
    // A cancelled choice comes back empty and keeps the path already entered.
    if (!chosen.empty()) ImBrontalTxtPath.setText(chosen);
    enableSiblingOptions();
}

// --- checks -----------------------------------------------------------------------------------------

bool SO_WizHijunAll::ValidateStep(int panel) { return ValidateOwnStep(panel); }

// The folder checks run on each panel, not just the one where the file is picked, because they
// also resolve source_ again for what follows. Panel 2 further demands a table name, and panel 3
// at least one mapped zone.
bool SO_WizHijunAll::ValidateSiblingStep(int panel) {
    auto warn = [](const char* text) {
        forms::MsgBox(text, forms::vbExclamation);
        return false;
    };
    if (Combo1[1].ListIndex() <= 0) return warn("読み込み元のファイル選択行が指定されていません。");
    ResolveFolders();
    if (source_.empty() || !QvGlobal::FolderExists(source_)) return warn("コピー元フォルダが存在しません。");
    if (dest_.empty() || !QvGlobal::FolderExists(dest_)) return warn("コピー先フォルダが存在しません。");
    if (SameFolder(source_, dest_)) return warn("コピー先とコピー元が同じです。");
    if (panel == 2 && Trimmed(ImText1[3].text()).empty()) return warn("比準表名を選択してください。");
    if (panel == 3) {
        // One filled row is enough; the zones left blank are not taken over.
        for (int r = 1; r <= Spd.MaxRows(); ++r)
            if (!Trimmed(Spd.GetText(2, r)).empty()) return true;
        return warn("少なくとも1つは「変更する相続の用途区分」を選択してください。");
    }
    return true;
}

// --- the mapping ------------------------------------------------------------------------------------

void SO_WizHijunAll::FillMappingRows() {
    // Starts from an empty grid, so going back to panel 2 and forward again rebuilds the rows and
    // drops the zones chosen before.
    setupMappingGrid();
    const std::string path = source_ + "HI_HJN.MDB";
    std::vector<std::pair<std::string, std::string>> equal;
    // A blank filter adds no condition. With only the table name filled, all zones of that table
    // are listed; with both filled, just the matching one.
    if (!Trimmed(ImText1[3].text()).empty()) equal.emplace_back("比準表名", ImText1[3].text());
    if (!Trimmed(ImText1[2].text()).empty()) equal.emplace_back("用途区域", ImText1[2].text());
    std::vector<std::string> zones;
    try {
        // On a failed read no zone is listed and the grid stays empty; the check on panel 3 then
        // refuses to go on, as no row has a zone.
        zones = DistinctValues(path, "用途区域", equal, "用途区域");
    } catch (const std::exception&) {
        // A database that cannot be read ends the fill quietly.
    }
    core::ClaSpread spd;
    spd.StartObject(Spd);
    for (const auto& z : zones) {
        const int r = Spd.MaxRows() + 1;
        Spd.setMaxRows(r);
        spd.SetupCellTypeEdit(1, r, 0, 100, 0, 0, false);
        // The sibling's zone is locked because mappedZone finds its row by this exact text; only
        // the second column is for the user.
        spd.CellLock(1, r, true);
        spd.SetupCellTypeComboBox(2, r, true);
        spd.CellCboData(2, r, zoneItems_);
        Spd.SetText(1, r, z);
    }
}

// An unlisted zone and a listed one left blank both give an empty string, so a caller cannot tell
// them apart.
std::string SO_WizHijunAll::mappedZone(const std::string& zone) const {
    for (int r = 1; r <= Spd.MaxRows(); ++r)
        if (Spd.GetText(1, r) == zone) return Spd.GetText(2, r);
    return {};
}

std::vector<std::string> SO_WizHijunAll::dropDownItems(int box) {
    // Box 0 offers the names already in the open file, the destination, so it needs no source and
    // is answered before the folders are resolved.
    if (box == 0)
        return DistinctValues(QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + T_sisan::kHjnFileName,
                              "比準表名", {}, "比準表名");
    ResolveFolders();
    if (source_.empty()) return {};
    const std::string path = source_ + (siblingSource() ? "HI_HJN.MDB" : T_sisan::kHjnFileName);
    if (box == 2) {
        std::vector<std::pair<std::string, std::string>> equal;
        // The zones offered are narrowed to the table name in box 3, if one is entered.
        if (!Trimmed(ImText1[3].text()).empty()) equal.emplace_back("比準表名", ImText1[3].text());
        return DistinctValues(path, "用途区域", equal, "用途区域番号");
    }
    return DistinctValues(path, "比準表名", {}, "比準表名");
}

// --- the run ----------------------------------------------------------------------------------------

void SO_WizHijunAll::runJob() {
    // Needed before each run: RunExchange leaves source_ on the work folder after a sibling
    // import, and a second run must start from the chosen folder again.
    ResolveFolders();
    RunExchange();
}

void SO_WizHijunAll::RunExchange() {
    SetStatusText("");
    meterRange(0);
    copied_ = vanished_ = 0;
    // Repeats the preparation for as long as the user answers a read error with another try;
    // declining ends the run before anything is listed or copied.
    for (;;) {
        try {
            if (siblingSource()) {
                if (!PrepareWorkCopy(source_)) return;
                // From here on source_ means the work folder, so the upgrade and the listing touch
                // the copy and leave the sibling's own files unchanged.
                source_ = QvGlobal::AddPathSeparator(KELMAR::RunWorkFolder("TMP"));
                KELMAR::UpgradeComparisonDatabases(source_, -1, -1);
            } else {
                KELMAR::UpgradeComparisonDatabases(source_, 0, -1);
            }
            break;
        } catch (const std::exception& e) {
            if (!askReadError(e)) return;
        }
    }
    // Runs one listing until it succeeds or the user gives up. The result is false only in the
    // second case, and the copy that depends on the list is then skipped.
    auto listed = [this](auto list) {
        for (;;) {
            try {
                list();
                return true;
            } catch (const std::exception& e) {
                if (!askReadError(e)) return false;
            }
        }
    };
    bool go = true;
    if (Check1[0].value() == 1) {
        // The copy starts only after a complete listing. If either one fails, go turns false and
        // the factor formats are left out as well.
        go = listed([this] { ListComparisonTables(BuildListCondition(0)); }) && CopyComparisonTables();
    }
    if (go && !stopRequested() && Check1[3].value() == 1) {
        // The kind has to be the same for the filter, the listing and the copy: 2 for the
        // sibling's formats, 3 for this system's own.
        const int kind = siblingSource() ? 2 : 3;
        if (listed([this, kind] { ListFactorFormats(kind, BuildListCondition(kind)); })) CopyFactorFormats(kind);
    }
    SetStatusText(stopRequested() ? "中止しました。" : "終了しました。");
    SetStatusText("");
}

// --- closing ----------------------------------------------------------------------------------------

void SO_WizHijunAll::closing() {
    ::tables::WizardBatchFlag() = 0;
    const std::string own = QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + "Kelmar.ini";
    // The choices go to the open file's folder and are skipped if it no longer exists. The
    // sibling's path is saved in any case, to the program-wide settings that the next load reads.
    if (QvGlobal::FolderExists(core::openFile().CurrentFileFolder)) {
        QvGlobal::WriteIni("SO_WizHijunAll", "SSOption1", own, std::to_string(option_ < 0 ? 0 : option_));
        for (int i = 0; i < 4; ++i)
            QvGlobal::WriteIni("SO_WizHijunAll", "Check1(" + std::to_string(i) + ")", own, Check1[i].value() == 1 ? "1" : "0");
        QvGlobal::WriteIni("SO_WizHijunAll", "比準表名", own, ImText1[3].text());
        QvGlobal::WriteIni("SO_WizHijunAll", "用途区分", own, ImText1[2].text());
    }
    KELMAR::WriteKelmarIni("Brontalｼｽﾃﾑﾊﾟｽ", "ImBrontalTxtPath", ImBrontalTxtPath.text());
    // Comes last, once the wizard no longer needs the work copy that a sibling import made.
    KELMAR::CleanWorkFiles("", true);
    (void)savedFlag_;
}

}  // namespace exchange::comparison
