/*
 * Copies one kind of data, comparison tables in mode 0 or factor formats in mode 3, between the
 * open file and the base master or another valuation file. Prepare fixes the kind and a starting
 * source; after that a change of option or file goes through ResolveFolders, which settles the
 * source_ and dest_ that listing and copying share. runJob resolves them once more and RunExchange
 * copies. The entry that the run leaves in lastTable_ or lastFormat_ is then loaded into the
 * calling editor, so the hand-over has to come after the copy.
 */
#include "exchange/comparison_tables/SO_WizHijun.h"

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/grid/kelmar_controls.h"
#include "exchange/comparison_tables/table_support.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_YOU_4.h"
#include "tables/hjn_state.h"
#include "tables/hjn_store.h"
#include "tables/you4_store.h"
#include "upgrade/data_upgrades.h"
#include "core/db/later_version.h"

namespace exchange::comparison {

namespace {

const char* const kOneOptions[] = {"基本マスタから読込", "データを基本マスタへ転送", "別のファイルから読込"};
const char* const kOneZones[] = {" 1|住宅地", " 2|商業地", " 3|工業地", " 4|大規模工場用地", " 5|宅地見込地", " 6|ゴルフ場"};

}  // namespace

SO_WizHijun::SO_WizHijun()
    : HijunExchange("SO_WizHijun", "比準表・要因項目データ授受ウィザード",
                    {"対象データの種類を選択します。", "処理を選択します。", "対象の比準表名を選択します。", "準備完了！"},
                    "ImText1") {
    setSize(9145, 8160);
    lblTitle[0].setCaption("比準表・要因項目データ授受");
    buildKindStep(0);
    for (int i = 0; i < 3; ++i) {
        SSOption1.add(i).setCaption(kOneOptions[i]);
        SSOption1[i].setParent(&Frame1);
    }
    Frame1.setParent(&PanWiz[1]);
    lblSource.setParent(&PanWiz[1]);
    Combo1[1].setParent(&PanWiz[1]);
    Combo1[1].setSize(5400, 0);
    row({&lblStep[1]}, &PanWiz[1]);
    row({&Frame1, forms::stretch()}, &PanWiz[1]);
    for (int i = 0; i < 3; ++i) row({&SSOption1[i], forms::stretch()}, &Frame1);
    row({&lblSource, &Combo1[1], forms::stretch()}, &PanWiz[1]);
    buildFilterStep(2, true);
    row({&lblStep[3]}, &PanWiz[3]);
    finishLayout();

    SSOption1.onClick([this](int i) { chooseOption(i); });
    Combo1[1].onClick = [this] {
        // Row 0 counts as no choice, just as -1 does, so only rows from 1 on clear the selection
        // and resolve a new source.
        if (isLoading() || Combo1[1].ListIndex() <= 0) return;
        clearSelection();
        ResolveFolders();
    };
    cmdExtract.onClick = [this] { Extract(); };
    cmdList.onClick([this](int i) {
        hideDropDown();
        if (i == 0 || i == 1) setAllChecks(vaSpread1, i == 0);
        else ShowAll();
    });
    // Typing into a box while its list shows fills the list again.
    ImText1.onChange([this](int i) {
        if (!isLoading() && listBox_ == i) showDropDown(i);
    });
    ImText1.onKeyDown([this](int i, int& key, int) {
        if (key == 13 && i == 2) ImText1[3].setFocus();
    });
    // The batch flag stays raised while the window is loaded; closing() lowers it again.
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        ::tables::WizardBatchFlag() = 1;
    };
    onUnload = [this] { closing(); };
}

SO_WizHijun::~SO_WizHijun() = default;

// A mode other than 3 falls back to 0. The kind doubles as the index into Check1: mode 3 ticks box
// 3 and unticks 0 to 2, and all four are then disabled so the kind cannot change while the wizard
// is open.
void SO_WizHijun::Prepare(forms::Form* caller, int mode) {
    caller_ = caller;
    mode_ = mode == 3 ? 3 : 0;
    Load();
    const int kind = mode_ == 3 ? 3 : 0;
    lblTitle[0].setCaption(Check1[kind].caption() + "データ授受");
    for (int i = 0; i < 4; ++i) {
        Check1[i].setValue(i == kind ? 1 : 0);
        Check1[i].setEnabled(false);
    }
    Command2[0].setEnabled(false);
    Command2[1].setEnabled(false);
    vaSpread1.setColHiddenAt(4, mode_ == 3);
    vaSpread1.setColHiddenAt(5, mode_ == 3);
    const auto& o = core::openFile();
    // With the base master itself open, options 0 and 1 would copy a folder onto itself. Both are
    // then disabled and the wizard starts on option 2, another file.
    const bool own = !SameFolder(o.CurrentFileFolder, o.BaseDataFolder);
    SSOption1[0].setEnabled(own);
    SSOption1[1].setEnabled(own);
    SSOption1[own ? 0 : 2].setValue(true);
    // Called outright, so that option_, the folders and the file list are set without relying on
    // setValue to raise a click.
    chooseOption(own ? 0 : 2);
    ShowStep(1);
}

void SO_WizHijun::Disp(forms::Form* caller, int mode) {
    Prepare(caller, mode);
    Show(true);
}

void SO_WizHijun::enterStep(int n) {
    hideDropDown();
    setCaption("比準表・要因項目データ授受ウィザード　 Step " + std::to_string(n + 1) + "/4");
    // The list is filled on entry only while none is loaded, so stepping back and forth does not
    // read it again.
    if (n == 2 && !listLoaded_) ShowAll();
}

// Only option 2 needs a file picked by the user, so it alone fills the combo from SO_FILE.MDB and
// shows it. The other two have a fixed partner and pass an empty path.
void SO_WizHijun::chooseOption(int index) {
    if (index < 0 || index > 2) return;
    option_ = index;
    clearSelection();
    Combo1[1].setVisible(false);
    lblSource.setVisible(false);
    ResolveFolders();
    if (index == 2) {
        FillSourceFileList(QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + "SO_FILE.MDB");
        Combo1[1].setVisible(true);
        lblSource.setVisible(true);
    } else {
        FillSourceFileList("");
    }
}

// Runs at each change of source and again before the copy, so the folders in use are never left
// over from an earlier choice. An empty or missing folder is skipped by the upgrade.
void SO_WizHijun::ResolveFolders() {
    resolveOwnFolders();
    // Both files' comparison data in today's wording before anything is listed or copied.
    for (const std::string* folder : {&source_, &dest_})
        if (!folder->empty() && QvGlobal::FolderExists(*folder)) KELMAR::UpgradeComparisonDatabases(*folder, 0, -1);
}

// Shared by the full and the filtered listing. A failed read ends in a message and leaves the
// wizard open, so another source can be tried.
void SO_WizHijun::listWith(const ListCondition& condition) {
    hideDropDown();
    try {
        if (mode_ == 0) {
            ListComparisonTables(condition);
        } else {
            const std::string path = source_ + T_sisan::kYou4FileName;
            // The item flags are upgraded before the formats are listed, and only when the source
            // file exists.
            if (!source_.empty() && QvGlobal::FileExists(path)) KELMAR::UpgradeFactorItemFlags(source_, T_sisan::kYou4FileName, "20241028");
            ListFactorFormats(3, condition);
        }
    } catch (const std::exception& e) {
        forms::MsgBox("一覧を読み込めません。\n" + forms::errorWords(e), forms::vbExclamation);
    }
}

void SO_WizHijun::ShowAll() {
    ResolveFolders();
    // An empty source means nothing is chosen yet; the list then stays as it is, without a
    // message.
    if (source_.empty()) return;
    listWith({});
}

void SO_WizHijun::Extract() { listWith(BuildListCondition(mode_)); }

std::vector<std::string> SO_WizHijun::dropDownItems(int box) {
    if (box == 2) return std::vector<std::string>(std::begin(kOneZones), std::end(kOneZones));
    if (source_.empty()) return {};
    if (mode_ == 0) return DistinctValues(source_ + T_sisan::kHjnFileName, "比準表名", {}, "比準表名");
    return DistinctValues(source_ + T_sisan::kYou4FileName, "書式名", {}, "書式名");
}

void SO_WizHijun::takeDropDownItem(int box, const std::string& item) {
    if (box == 2) {
        // " 1|住宅地": the land-use name from the fourth character on.
        ImText1[2].setText(item.size() > 3 ? item.substr(3) : std::string());
        vaSpread1.setFocus();
    } else if (box == 3) {
        ImText1[3].setText(RightTrimmed(item));
    }
}

// Only leaving the processing panel with option 2 is checked. An empty source passes here, as
// there is no folder whose version could be examined.
bool SO_WizHijun::checkLeave(int n) {
    if (n != 1 || option_ != 2) return true;
    resolveOwnFolders();
    return source_.empty() || !KELMAR::RefuseLaterVersionFolder(source_);
}

bool SO_WizHijun::checkStep(int n) {
    // The folders are settled before the first panel is validated, so the check sees the current
    // choice.
    if (n == 0) ResolveFolders();
    return ValidateOwnStep(n);
}

void SO_WizHijun::runJob() {
    ResolveFolders();
    RunExchange();
}

void SO_WizHijun::RunExchange() {
    SetStatusText("");
    meterRange(0);
    copied_ = vanished_ = 0;
    // Both are cleared so that a run that copies nothing hands nothing over and leaves the
    // editor's contents alone.
    lastTable_.reset();
    lastFormat_.reset();
    if (mode_ == 0) CopyComparisonTables();
    else CopyFactorFormats(3);
    handLastEntryToEditor();
    SetStatusText(stopRequested() ? "中止しました。" : "終了しました。");
    SetStatusText("");
}

void SO_WizHijun::handLastEntryToEditor() {
    if (mode_ == 0 && lastTable_) {
        // The cast gives null for a null caller or another type of form; the hand-over is then
        // skipped.
        auto* ed = dynamic_cast<SO_HJN_1*>(caller_);
        if (!ed) return;
        T_sisan::ClearHjnEditor(false, ed);
        {
            Form::Loading quiet(*ed);
            T_sisan::TableToEditor(*ed, *lastTable_);
        }
        // Set_Midasi runs after the inner block, so the loading guard on the editor has already
        // ended.
        ed->Set_Midasi(0);
        ::tables::hjnState().CurrentHjnKey = lastTable_->key;
    } else if (mode_ == 3 && lastFormat_) {
        auto* ed = dynamic_cast<SO_YOU_4*>(caller_);
        if (!ed) return;
        auto& o = core::openFile();
        const std::string keep = o.CurrentMdbPath;
        ::tables::you4State().CurrentYou4Key = {lastFormat_->first, lastFormat_->second, 0};
        // The shared database path points at the destination only while the format loads. It is
        // put back both on success and when the load throws, otherwise the rest of the program
        // would go on with the destination's path.
        o.CurrentMdbPath = dest_ + T_sisan::kYou4FileName;
        try {
            T_sisan::LoadYou4(ed);
        } catch (...) {
            o.CurrentMdbPath = keep;
            throw;
        }
        o.CurrentMdbPath = keep;
    }
}

void SO_WizHijun::closing() {
    ::tables::WizardBatchFlag() = 0;
    const std::string folder = core::openFile().CurrentFileFolder;
    // The choices are kept in the open file's own folder; if that folder has gone, nothing is
    // written.
    if (!QvGlobal::FolderExists(folder)) return;
    const std::string own = QvGlobal::AddPathSeparator(folder) + "Kelmar.ini";
    // An option never chosen is negative and is stored as 0.
    QvGlobal::WriteIni("SO_WizHijun", "SSOption1", own, std::to_string(option_ < 0 ? 0 : option_));
    for (int i = 0; i < 4; ++i)
        QvGlobal::WriteIni("SO_WizHijun", "Check1(" + std::to_string(i) + ")", own, Check1[i].value() == 1 ? "1" : "0");
    QvGlobal::WriteIni("SO_WizHijun", "比準表名", own, ImText1[3].text());
    QvGlobal::WriteIni("SO_WizHijun", "用途区分", own, ImText1[2].text());
}

}  // namespace exchange::comparison
