/*
 * Copies the comparison tables and factor formats of the open valuation file into one zip archive
 * per kind in a folder the user names, or restores them from there. A copy goes from the database
 * to a CP932 text in the ZIP work folder, then into an archive and on to the named folder; a
 * restore takes the same path backwards. Both directions work through the rows ticked in
 * vaSpread1. Tables travel as HjnTable values, while formats pass through an SO_YOU_4 editor that
 * is steered by process-wide keys and the current database path. The work folder has to be emptied
 * before each kind.
 */
#include "exchange/comparison_tables/SO_WizHijunFDAll.h"

#include <cstdio>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/db/work_files.h"
#include "core/grid/cla_spread.h"
#include "core/grid/kelmar_controls.h"
#include "exchange/comparison_tables/table_support.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "platform/shell/replacement.h"
#include "platform/shell/safe_file.h"
#include "platform/shell/trash.h"
#include "platform/text/cp932.h"
#include "store/factor_items.h"
#include "tables/SO_YOU_4.h"
#include "tables/hjn_state.h"
#include "tables/hjn_store.h"
#include "tables/hjn_text.h"
#include "tables/you4_store.h"
#include "upgrade/data_upgrades.h"

namespace fs = std::filesystem;

namespace exchange::comparison {

namespace {

// The values are both the indexes of the SSOption1 buttons and the states of option_, where -1
// stands for no choice yet. They also go into Kelmar.ini at closing, so renumbering them changes
// what stored files mean.
constexpr int kCopyOption = 1;
constexpr int kRestoreOption = 0;

// A failure of a step that names its run-time error number.
class StepFailure : public std::runtime_error {
public:
    // Only the number reaches the user, in the prompt and in the failure note of
    // PackAndCopyArchive; the text serves what() alone.
    StepFailure(int number, const std::string& what) : std::runtime_error(what), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

// "ディスクがセットされていません！" or "エラー番号 N が発生しました。" with " 継続しますか？",
// OK / Cancel, title "オープンエラー": true for OK.
bool askOpenError(int number) {
    forms::Beep();
    const std::string prompt = (number == 52 || number == 71 ? std::string("ディスクがセットされていません！")
                                                             : "エラー番号 " + std::to_string(number) + "が発生しました。") +
                               " 継続しますか？";
    // True means try the same operation again: the calling loops go round once more on OK, and on
    // Cancel they note a failure and give up the archive.
    return forms::MsgBox(prompt, forms::vbOKCancel | forms::vbQuestion, "オープンエラー") == forms::vbOK;
}

// Keeps the keys in hand and the database path as they were, whatever a job does with them.
class KeepShared {
public:
    // The format jobs steer SO_YOU_4 through these process-wide values and overwrite them row by
    // row. Taking them here and writing them back in the destructor restores them on each way out
    // of the scope, including a stop in mid-list or an exception.
    KeepShared()
        : path_(core::openFile().CurrentMdbPath), hjn_(::tables::hjnState().CurrentHjnKey),
          you_(::tables::you4State().CurrentYou4Key) {}
    ~KeepShared() {
        core::openFile().CurrentMdbPath = path_;
        ::tables::hjnState().CurrentHjnKey = hjn_;
        ::tables::you4State().CurrentYou4Key = you_;
    }
    // A copy would write the same old values back a second time, possibly over newer ones.
    KeepShared(const KeepShared&) = delete;
    KeepShared& operator=(const KeepShared&) = delete;

private:
    std::string path_;
    ::tables::HjnKey hjn_;
    ::tables::You4Key you_;
};

}  // namespace

SO_WizHijunFDAll::SO_WizHijunFDAll()
    : HijunExchange("SO_WizHijunFDAll", "比準表・要因項目ファイル授受ウィザード",
                    {"対象データの種類を選択します。", "処理を選択します。", "対象の比準表名を選択します。", "準備完了！"},
                    "imText1") {
    setSize(9145, 8160);
    lblTitle[0].setCaption("比準表・要因項目一括ファイル授受");
    listBlankZones_ = false;
    spacedErrorNumber_ = true;
    buildKindStep(0);

    // "テータ複写" stands first in its frame.
    SSOption1.add(kCopyOption).setCaption("テータ複写");
    SSOption1.add(kRestoreOption).setCaption("データ復元（取込）");
    for (auto& o : SSOption1) o.setParent(&Frame1);
    Frame1.setParent(&PanWiz[1]);
    lblFolder.setCaption("ファイル名：");
    lblFolder.setParent(&PanWiz[1]);
    ImText1.add(1).setSize(5400, 0);
    ImText1[1].setParent(&PanWiz[1]);
    cmdBrowse.setCaption("参照(&R)...");
    cmdBrowse.setParent(&PanWiz[1]);
    Combo1[1].setVisible(false);
    lblSource.setVisible(false);
    row({&lblStep[1]}, &PanWiz[1]);
    row({&Frame1, forms::stretch()}, &PanWiz[1]);
    row({&SSOption1[kCopyOption], forms::stretch()}, &Frame1);
    row({&SSOption1[kRestoreOption], forms::stretch()}, &Frame1);
    row({&lblFolder, &ImText1[1], &cmdBrowse, forms::stretch()}, &PanWiz[1]);

    lblNote.setCaption("空欄の場合は全ての用途区分");
    lblNote.setParent(&PanWiz[2]);
    buildFilterStep(2, true, &lblNote);
    row({&lblStep[3]}, &PanWiz[3]);
    finishLayout();

    SSOption1.onClick([this](int i) { chooseOption(i); });
    cmdBrowse.onClick = [this] { browse(); };
    // Filtering on the spot needs one fixed kind. With mode -1 the button is hidden, and the
    // filters are applied during the run instead.
    cmdExtract.onClick = [this] {
        hideDropDown();
        if (mode_ == 0) ListComparisonTables(BuildListCondition(0));
        else if (mode_ > 0) ListFactorFormats(3, BuildListCondition(mode_));
    };
    // Button 0 ticks all rows, button 1 clears the ticks, and the remaining one lists the source
    // again without the filters.
    cmdList.onClick([this](int i) {
        hideDropDown();
        if (i == 0 || i == 1) setAllChecks(vaSpread1, i == 0);
        else listAll();
    });
    CmdNext.onClick = [this] { next(); };
    CmdBack.onClick = [this] { back(); };
    ImText1.onKeyDown([this](int i, int& key, int) {
        if (key == 13 && i == 2) ImText1[3].setFocus();
    });
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        ::tables::WizardBatchFlag() = 1;
        // lets go: the program's work folder (Zip)
        if (!KELMAR::MakeEmptyWorkFolder(zipWorkFolder())) forms::MsgBox("作業フォルダ(Zip)が作成できませんでした！", forms::vbExclamation);
        // The settings lie in the valuation file's own folder, so each file keeps its own archive
        // folder.
        const std::string own = QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + "Kelmar.ini";
        ImText1[1].setText(QvGlobal::ReadIni("SO_WizHijunFDAll", "ImText1(1)", own));
    };
    onUnload = [this] { closing(); };
}

// Defined here because destroying the owned editor needs SO_YOU_4 as a complete type, which its
// include gives.
SO_WizHijunFDAll::~SO_WizHijunFDAll() = default;

// The closing separator is part of the result, so callers append a file name directly.
std::string SO_WizHijunFDAll::zipWorkFolder() const {
    return QvGlobal::AddPathSeparator(KELMAR::RunWorkFolder("ZIP"));
}

// The editor is made on first use and owned by the wizard, so a run over tables alone never builds
// the form. Later calls get the same instance, with whatever the format before left in it.
SO_YOU_4& SO_WizHijunFDAll::formatEditor() {
    if (!formatEditor_) formatEditor_ = std::make_unique<SO_YOU_4>();
    return *formatEditor_;
}

// Sets the wizard up for one kind (mode 0 to 3) or for all of them; a value outside that range,
// such as 4, becomes -1. A fixed kind is ticked and locked, and the wizard then opens on panel 1,
// still counted as step 1.
void SO_WizHijunFDAll::Prepare(forms::Form* caller, int mode) {
    caller_ = caller;
    mode_ = mode >= 0 && mode <= 3 ? mode : -1;
    Load();
    const bool fixed = mode_ >= 0;
    for (forms::Control* c : std::initializer_list<forms::Control*>{&vaSpread1, &cmdList[0], &cmdList[1], &cmdList[2],
                                                                  &lblPath, &cmdExtract})
        c->setVisible(fixed);
    if (fixed) {
        lblTitle[0].setCaption(Check1[mode_].caption() + "ファイル授受");
        for (int i = 0; i < 4; ++i) {
            Check1[i].setValue(i == mode_ ? 1 : 0);
            Check1[i].setEnabled(false);
        }
        Command2[0].setEnabled(false);
        Command2[1].setEnabled(false);
        // Columns 4 and 5 hold the condition and the item of a comparison table's key. A format is
        // identified by zone and name alone, so they are hidden for the other modes.
        vaSpread1.setColHiddenAt(4, mode_ != 0);
        vaSpread1.setColHiddenAt(5, mode_ != 0);
    } else {
        Command2[0].setEnabled(true);
        Command2[1].setEnabled(true);
    }
    const auto& o = core::openFile();
    // When the open file is the base master itself, both options are disabled, option_ stays -1,
    // and ValidateStep holds the user on panel 1.
    const bool own = !SameFolder(o.CurrentFileFolder, o.BaseDataFolder);
    for (auto& b : SSOption1) {
        b.setEnabled(own);
        b.setValue(false);
    }
    option_ = -1;
    stepNumber_ = 1;
    // Opening the wizard stores nothing: a restore creates the databases it writes into (a copy
    // of a file without them says there is nothing to copy).
    ShowStep(fixed ? 1 : 0);
}

void SO_WizHijunFDAll::Disp(forms::Form* caller, int mode) {
    Prepare(caller, mode);
    Show(true);
}

// --- steps ------------------------------------------------------------------------------------------

void SO_WizHijunFDAll::enterStep(int n) {
    hideDropDown();
    // stepNumber_ counts the steps walked, not the panel index: a restore with a fixed kind goes
    // from panel 1 straight to panel 3 and shows Step 1, then Step 2.
    setCaption("比準表・要因項目ファイル授受ウィザード　 Step " + std::to_string(stepNumber_) + "/4");
    // A list that is already loaded is left alone, so coming back to this panel keeps the user's
    // ticks.
    if (n == 2 && !listLoaded_) listAll();
}

// Does nothing for mode -1, whose grid is hidden, or while no source is known. The empty condition
// lists without filtering.
void SO_WizHijunFDAll::listAll() {
    ResolveFolders();
    if (mode_ < 0 || source_.empty()) return;
    if (mode_ == 0) ListComparisonTables({});
    else ListFactorFormats(3, {});
}

void SO_WizHijunFDAll::chooseOption(int index) {
    if (index != kCopyOption && index != kRestoreOption) return;
    lblFolder.setCaption(index == kCopyOption ? "複写先：" : "復元元：");
    // option_ has to be set before ResolveFolders, which picks source and destination from it. The
    // zone and name filters are emptied afterwards because they were entered for the former
    // direction.
    option_ = index;
    clearSelection();
    ResolveFolders();
    ImText1[2].setText("");
    ImText1[3].setText("");
}

// Worked out anew at each call, because the user can change the folder box in between. A restore
// reads from the folder in ImText1[1] and writes into the open file's folder. A copy has the ZIP
// work folder as its destination, not the named folder, to which PackAndCopyArchive delivers
// later. Without a chosen option both stay empty.
void SO_WizHijunFDAll::ResolveFolders() {
    source_.clear();
    dest_.clear();
    lblPath.setCaption("");
    const std::string own = core::openFile().CurrentFileFolder;
    if (option_ == kRestoreOption) {
        source_ = ImText1[1].text();
        dest_ = own;
    } else if (option_ == kCopyOption) {
        source_ = own;
        dest_ = zipWorkFolder();
    }
    if (!source_.empty()) source_ = QvGlobal::AddPathSeparator(source_);
    if (!dest_.empty()) dest_ = QvGlobal::AddPathSeparator(dest_);
    lblPath.setCaption(source_);
}

void SO_WizHijunFDAll::next() {
    hideDropDown();
    const int panel = currentStep();
    if (panel == 3) return;
    if (!ValidateStep(panel)) return;
    ++stepNumber_;
    // A restore skips the filter panel, since its list comes from the archive, which is opened
    // only in the run. Panel 1 then leads to 3, and back() mirrors this with 3 to 1. stepNumber_
    // is changed first because enterStep shows it in the caption.
    ShowStep(panel == 1 && option_ == kRestoreOption ? 3 : panel + 1);
}

void SO_WizHijunFDAll::back() {
    hideDropDown();
    const int panel = currentStep();
    if (panel == 0) return;
    --stepNumber_;
    ShowStep(panel == 3 && option_ == kRestoreOption ? 1 : panel - 1);
}

bool SO_WizHijunFDAll::ValidateStep(int panel) {
    auto warn = [](const char* text) {
        forms::MsgBox(text, forms::vbExclamation);
        return false;
    };
    if (panel == 0) {
        for (int i = 0; i < 4; ++i)
            if (Check1[i].value() == 1) return true;
        return warn("対象データが選択されていません。");
    }
    if (panel == 1) {
        if (option_ < 0) return warn("処理が選択されていません。");
        ResolveFolders();
        if (source_.empty() || !QvGlobal::FolderExists(source_)) return warn("コピー元フォルダが存在しません。");
        // In a copy dest_ is the work folder, so this does not test the folder named for the
        // archive. PackAndCopyArchive tests that one on delivery and lets the user try again.
        if (dest_.empty() || !QvGlobal::FolderExists(dest_)) return warn("コピー先フォルダが存在しません。");
        if (SameFolder(source_, dest_)) return warn("コピー先とコピー元が同じです。");
    }
    // With all kinds no list is shown and there are no ticks to ask for; the filters alone decide
    // what is copied.
    if (panel == 2 && mode_ >= 0 && checkedRows(vaSpread1) == 0) return warn("データが選択されていません。");
    return true;
}

void SO_WizHijunFDAll::browse() {
    // An existing folder in the box is where the dialog starts. An empty result leaves the box as
    // it was.
    const std::string now = Trimmed(ImText1[1].text());
    const std::string chosen = !now.empty() && QvGlobal::FolderExists(now) ? QvGlobal::BrowseFolderFrom(this, "", now, 0)
                                                                          : QvGlobal::ChooseFolder(this);
    if (!chosen.empty()) ImText1[1].setText(chosen);
}

std::vector<std::string> SO_WizHijunFDAll::dropDownItems(int box) {
    const std::string folder = QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder);
    // Box 2 offers the zones of the open file, narrowed to the table name if one is entered. Any
    // other box offers names from the source: table names where it has a table database, otherwise
    // format names.
    if (box == 2) {
        std::vector<std::pair<std::string, std::string>> equal;
        if (!Trimmed(ImText1[3].text()).empty()) equal.emplace_back("比準表名", ImText1[3].text());
        return DistinctValues(folder + T_sisan::kHjnFileName, "用途区域", equal, "用途区域番号");
    }
    ResolveFolders();
    if (source_.empty()) return {};
    if (QvGlobal::FileExists(source_ + T_sisan::kHjnFileName))
        return DistinctValues(source_ + T_sisan::kHjnFileName, "比準表名", {}, "比準表名");
    return DistinctValues(source_ + T_sisan::kYou4FileName, "書式名", {}, "書式名");
}

// --- the run ----------------------------------------------------------------------------------------

void SO_WizHijunFDAll::runJob() {
    ResolveFolders();
    closeAfterRun_ = false;
    restored_ = 0;
    if (option_ == kCopyOption) {
        RunFileCopy();
        return;
    }
    // Tables go before formats, each from its own archive. A table text without records sets
    // closeAfterRun_, which, like a stop, keeps the formats from being started.
    if (Check1[0].value() == 1) REST_START("SO_HJN");
    if (!closeAfterRun_ && !stopRequested() && Check1[3].value() == 1) REST_START("SO_YOU");
}

// written_ counts the records put into the texts, delivered_ the archives that reached the named
// folder. With none delivered, a written_ of 5 means that the data was there but its archive was
// not completed, while 0 selects the message that there was nothing to copy.
std::string SO_WizHijunFDAll::doneMessage() const {
    // A copy that delivered no archive says so: "完了しました" would promise a file in the folder.
    if (option_ == kCopyOption && delivered_ == 0)
        return written_ == 0 ? "複写するデータがありませんでした。ファイルは作成していません。"
                             : "ファイルは作成していません。";
    return HijunExchange::doneMessage();
}

std::string SO_WizHijunFDAll::nothingDoneMessage() const {
    return option_ == kCopyOption && delivered_ == 0 ? doneMessage() : HijunExchange::nothingDoneMessage();
}

// Closing waits until the job is over. Unloading inside LOAD_HJN or LOAD_YOU_4 would take the form
// away under the callers still working with it.
void SO_WizHijunFDAll::afterJob() {
    if (closeAfterRun_) Unload();
}

bool SO_WizHijunFDAll::ClearZipWorkFolder() {
    if (KELMAR::MakeEmptyWorkFolder(zipWorkFolder())) return true;  // lets go: the program's work folder (Zip)
    noteFailure("作業フォルダ(Zip)が作成できませんでした！");
    return false;
}

void SO_WizHijunFDAll::RunFileCopy() {
    SetStatusText("");
    meterRange(0);
    copied_ = vanished_ = 0;
    written_ = delivered_ = 0;
    // Repeats one listing until it succeeds or the user declines. False means declined: this kind
    // is then passed over, and the next one still gets its turn unless the run was stopped.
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
    // The folder is emptied for each kind because PackAndCopyArchive packs whatever lies in it;
    // otherwise SO_HJN.TXT would also end up in the SO_YOU_4 archive.
    if (Check1[0].value() == 1 && ClearZipWorkFolder()) {
        bool go = true;
        if (mode_ < 0) go = listed([this] { ListComparisonTables(BuildListCondition(0)); });
        int written = 0;
        // Zero records are not an error but make no archive, so an earlier archive in the named
        // folder is not replaced by an empty one.
        if (go && WriteTableTextFile(&written) && written > 0 && PackAndCopyArchive("SO_HJN")) ++delivered_;
        // Added even when packing failed, so that doneMessage can tell undelivered data from no
        // data.
        written_ += written;
    }
    if (!stopRequested() && Check1[3].value() == 1 && ClearZipWorkFolder()) {
        bool go = true;
        if (mode_ < 0) go = listed([this] { ListFactorFormats(3, BuildListCondition(3)); });
        int written = 0;
        if (go && WriteFormatTextFile(&written) && written > 0 && PackAndCopyArchive("SO_YOU_4")) ++delivered_;
        written_ += written;
    }
    SetStatusText(stopRequested() ? "中止しました。" : "終了しました。");
    SetStatusText("");
}

// Writes the ticked tables as one header record followed by the tables. It returns true with 0
// written when no row is ticked, and false when the run is stopped, a repeat is declined or the
// file cannot be written. The records stay in memory until the list is finished, so a stop in
// mid-list leaves no partial text behind.
bool SO_WizHijunFDAll::WriteTableTextFile(int* written) {
    if (written) *written = 0;
    const int n = static_cast<int>(checkedRows(vaSpread1));
    if (vaSpread1.MaxRows() == 0 || n == 0) return true;
    meterRange(vaSpread1.MaxRows());
    const std::string path = QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + T_sisan::kHjnFileName;
    T_sisan::TextRecordWriter records;
    int count = 0;
    dao::Database db;
    bool opened = false;
    int row = 1;
    // row advances only at the end of a pass without an error, so a repeat takes the same row
    // again.
    while (row <= vaSpread1.MaxRows()) {
        forms::DoEvents();
        if (CheckStop()) {
            KELMAR::CloseDatabase(db);
            return false;
        }
        try {
            if (!opened) {
                db = dao::Database::open(path);
                opened = true;
            }
            if (QvGlobal::LeadingNumber(vaSpread1.GetText(1, row)) != 0) {
                ::tables::HjnKey key;
                key.zone = vaSpread1.GetText(2, row);
                key.setName = vaSpread1.GetText(3, row);
                key.condition = vaSpread1.GetText(4, row);
                key.item = vaSpread1.GetText(5, row);
                SetStatusText("比準表 " + key.zone + "-" + key.setName + "-" + key.condition + "-" + key.item + " をコピー中...");
                if (auto t = T_sisan::ReadHjnTable(db, key)) {
                    T_sisan::WriteHjnTableText(records, *t);
                    ++count;
                } else {
                    // A table that was listed but is gone by now is counted apart and skipped; it
                    // stays out of the header's count.
                    ++vanished_;
                }
            }
            meterValue(row);
            if (onRowDone) onRowDone(row);
            ++row;
        } catch (const std::exception& e) {
            KELMAR::CloseDatabase(db);
            // Makes the repeat open the database anew instead of going on with the connection just
            // closed.
            opened = false;
            // OK repeats the record that failed; the records before it stay written.
            if (!askReadError(e)) return false;
        }
    }
    KELMAR::CloseDatabase(db);
    // The header stands first in the file but is built last, as the count is known only now: with
    // 5 rows ticked and 1 of them vanished it says 4.
    T_sisan::TextRecordWriter header;
    header.text("SO2023");
    header.number(count);
    header.endRecord();
    std::string why;
    // lets go: the run's text in the program's work folder (Zip)
    if (!shell::writeFileSafely(zipWorkFolder() + "SO_HJN.TXT", text::toCp932(header.utf8() + records.utf8()), &why, shell::FileAccess::OwnerOnly)) {
        noteFailure("ファイルを書き込めません。\n" + why);
        return false;
    }
    copied_ += count;
    if (written) *written = count;
    return true;
}

// Follows the course of WriteTableTextFile, except that each format is loaded into the editor and
// written out from there, with the shared key and path put back at the end.
bool SO_WizHijunFDAll::WriteFormatTextFile(int* written) {
    if (written) *written = 0;
    const int n = static_cast<int>(checkedRows(vaSpread1));
    if (vaSpread1.MaxRows() == 0 || n == 0) return true;
    meterRange(vaSpread1.MaxRows());
    KeepShared keep;
    SO_YOU_4& ed = formatEditor();
    T_sisan::TextRecordWriter records;
    int count = 0;
    int row = 1;
    while (row <= vaSpread1.MaxRows()) {
        forms::DoEvents();
        if (CheckStop()) return false;
        try {
            if (QvGlobal::LeadingNumber(vaSpread1.GetText(1, row)) != 0) {
                const std::string zone = vaSpread1.GetText(2, row), name = vaSpread1.GetText(3, row);
                SetStatusText("要因項目 " + kindCaption(3) + " " + zone + "-" + name + " をコピー中...");
                ::tables::you4State().CurrentYou4Key = {zone, name, 0};
                // LoadYou4 is handed only the editor, so the key and the database path have to be
                // in the shared state before it is called.
                core::openFile().CurrentMdbPath =
                    QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + T_sisan::kYou4FileName;
                if (T_sisan::ReadYou4Format(core::openFile().CurrentMdbPath, zone, name)) {
                    T_sisan::LoadYou4(&ed);
                    {
                        Form::Loading quiet(ed);
                        ed.ImText1[0].setText(zone);
                    }
                    T_sisan::WriteYou4Text(records, &ed);
                    ++count;
                } else {
                    ++vanished_;
                }
            }
            meterValue(row);
            if (onRowDone) onRowDone(row);
            ++row;
        } catch (const std::exception& e) {
            // OK leaves the handler with row unchanged, so the same format is tried again.
            if (!askReadError(e)) return false;
        }
    }
    T_sisan::TextRecordWriter header;
    // LOAD_YOU_4 chooses the number of fields per row by this tag, so the tag and the record
    // layout have to change together.
    header.text("SO2025");
    header.number(count);
    header.endRecord();
    std::string why;
    // lets go: the run's text in the program's work folder (Zip)
    if (!shell::writeFileSafely(zipWorkFolder() + "SO_YOU_4.TXT", text::toCp932(header.utf8() + records.utf8()), &why, shell::FileAccess::OwnerOnly)) {
        noteFailure("ファイルを書き込めません。\n" + why);
        return false;
    }
    copied_ += count;
    if (written) *written = count;
    return true;
}

// Packs the work folder into an archive there, then delivers it to the named folder. Packing and
// delivery each have their own loop, so an error in the delivery does not repeat the packing. Each
// return of false has noted its failure, and callers need not add one.
bool SO_WizHijunFDAll::PackAndCopyArchive(const std::string& name) {
    if (ImText1[1].text().empty()) {
        noteFailure("『参照』ﾎﾞﾀﾝを押してﾊﾞｯｸｱｯﾌﾟ先を指定してください。");
        return false;
    }
    const std::string target = QvGlobal::AddPathSeparator(ImText1[1].text());
    const std::string work = zipWorkFolder();
    auto missing = [this](const std::string& path) {
        noteFailure("ﾊﾞｯｸｱｯﾌﾟ対象ﾌｧｲﾙが存在しません。\n画面を閉じてﾊﾞｯｸｱｯﾌﾟする行を選択しなおしてください。\n【Path】： " + path);
    };
    if (!QvGlobal::FolderExists(work)) {
        missing(work);
        return false;
    }
    const std::string zip = work + name + ".zip";
    std::error_code ec;
    fs::remove(zip, ec);  // lets go: the archive of an earlier run in the program's work folder
    SetStatusText("ただ今、ファイルを圧縮中・・・");
    SetStatusText("");
    for (;;) {
        try {
            std::vector<archives::Entry> entries;
            // The archive lies in the very folder it packs and is left out by name; a repeat could
            // otherwise pack the remains of a failed attempt into the new archive.
            for (auto& e : archives::filesOf(work, "*.*"))
                if (e.name != name + ".zip") entries.push_back(std::move(e));
            // lets go: the archive packed in the program's work folder (Zip)
            archives::createZip(zip, entries, dao::databasePassword());
            break;
        } catch (const std::exception&) {
            if (!askOpenError(75)) {
                noteFailure("エラー番号 75が発生したため、[" + zip + "]を圧縮できませんでした。");
                return false;
            }
        }
    }
    if (!QvGlobal::FileExists(zip)) {
        missing(zip);
        return false;
    }
    meterRange(1);
    SetStatusText("1枚中 1 枚目を " + target + " にｺﾋﾟｰしています．．．");
    const std::string final = target + name + ".zip";
    for (;;) {
        std::string why;
        try {
            // Tested inside the loop, so the user can make the folder reachable while the prompt
            // is open and then press OK.
            if (!QvGlobal::FolderExists(target)) throw StepFailure(76, "path not found");
            // The new archive stands beside the old one, whole and read back, before it takes its
            // name; the old one then goes to the trash.
            shell::Replacement archive(target);
            archive.keepReplacedInTrash();
            // Either call failing ends in the same prompt. Each round builds a new Replacement, so
            // a repeat starts again from the copy.
            if (!archive.copy(zip, name + ".zip") || !archive.commit()) throw StepFailure(75, archive.errorText());
            break;
        } catch (const StepFailure& f) {
            if (!askOpenError(f.number())) {
                SetStatusText("");
                noteFailure("エラー番号 " + std::to_string(f.number()) + "が発生したため、[" + final + "]を作成できませんでした。");
                return false;
            }
        }
    }
    meterValue(1);
    SetStatusText("");
    noteWritten("[" + final + "]");
    return true;
}

// --- the restore ------------------------------------------------------------------------------------

bool SO_WizHijunFDAll::UnpackArchive(const std::string& kind) {
    // Any kind other than SO_HJN means the format archive: the restore calls that kind SO_YOU,
    // while its files are named SO_YOU_4.
    const std::string archive =
        shell::resolveCase(QvGlobal::AddPathSeparator(ImText1[1].text()) + (kind == "SO_HJN" ? "SO_HJN" : "SO_YOU_4") + ".zip");
    if (!QvGlobal::FileExists(archive)) {
        noteFailure("指定先にはファイルが存在しません。『参照』ﾎﾞﾀﾝを押して読込元を指定してください。");
        return false;
    }
    for (;;) {
        try {
            // Emptied inside the loop, so that a repeat does not mix with files from a
            // half-finished unpacking.
            KELMAR::MakeEmptyWorkFolder(zipWorkFolder());  // lets go: the program's work folder (Zip)
            // lets go: unpacked into the program's work folder (Zip), emptied before
            archives::extract(archive, zipWorkFolder(), dao::databasePassword());
            return true;
        } catch (const std::exception&) {
            if (!askOpenError(75)) {
                noteFailure("エラー番号 75が発生したため、[" + archive + "]を開けませんでした。");
                return false;
            }
        }
    }
}

// Fills the list from the archive of one kind. The results of the kind before are dropped first,
// so after an early return the grid is empty and REST_START finds nothing to do. The failure has
// then been noted here, and the empty listFailure_ prevents a second note.
void SO_WizHijunFDAll::Disp_Data(const std::string& kind) {
    tables_.clear();
    listedText_.clear();
    listFailure_.clear();
    vaSpread1.setMaxRows(0);
    if (!KELMAR::MakeEmptyWorkFolder(zipWorkFolder())) {  // lets go: the program's work folder (Zip)
        noteFailure("作業フォルダが作成できないので作業を続行できません。");
        return;
    }
    if (!UnpackArchive(kind)) return;
    const std::string text = kind == "SO_HJN" ? "SO_HJN.TXT" : "SO_YOU_4.TXT";
    if (!shell::isFile(shell::resolveCase(zipWorkFolder() + text))) {
        noteFailure("復元するファイル[" + text + "]がバックアップの中にありません。");
        return;
    }
    if (kind == "SO_HJN") LOAD_HJN(text);
    else LOAD_YOU_4(text);
}

namespace {

// Sets the list's rows: column 1 a tick, columns 2-5 the key texts, column 7 the record's ordinal.
void fillRestoreList(forms::Grid& g, const std::vector<std::vector<std::string>>& rows) {
    core::ClaSpread spd;
    spd.StartObject(g);
    g.setMaxRows(static_cast<int>(rows.size()));
    for (int r = 1; r <= g.MaxRows(); ++r) {
        spd.SetupCellTypeCheck(1, r, true, "");
        const auto& x = rows[static_cast<std::size_t>(r) - 1];
        // Key text c goes to column c + 2: a table's four keys fill columns 2 to 5, a format's two
        // fill 2 and 3. Row r must stay record r, because REST_START finds the data by row
        // position.
        for (std::size_t c = 0; c < x.size(); ++c) g.SetText(static_cast<int>(c) + 2, r, x[c]);
        g.SetText(7, r, std::to_string(r));
    }
    g.setActiveCell(1, g.MaxRows() > 0 ? 1 : 0);
}

}  // namespace

// Reads the whole text into tables_, one entry per listed row, so REST_START writes the tables
// from memory.
void SO_WizHijunFDAll::LOAD_HJN(const std::string& fileName) {
    const std::string path = shell::resolveCase(zipWorkFolder() + fileName);
    std::vector<std::vector<std::string>> rows;
    try {
        auto in = T_sisan::TextRecordReader::fromCp932File(path);
        in.field();
        const double count = QvGlobal::LeadingNumber(in.field().text);
        // An empty text clears the key in hand and asks for the wizard to close after the job.
        // REST_START returns before it makes its KeepShared, so the key stays cleared.
        if (count <= 0) {
            forms::Beep();
            ::tables::hjnState().CurrentHjnKey = {};
            forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
            closeAfterRun_ = true;
            return;
        }
        for (int k = 1; k <= count; ++k) {
            try {
                T_sisan::HjnTable t = T_sisan::ReadHjnTableText(in);
                rows.push_back({t.key.zone, t.key.setName, t.key.condition, t.key.item});
                tables_.push_back(std::move(t));
            } catch (const std::exception& e) {
                // A broken record ends the reading, as the start of the next one can no longer be
                // found. The records before it stay listed and are still restored: if the third of
                // five fails, two rows remain.
                listFailure_ = std::to_string(k) + "件目のデータ：" + e.what();
                break;
            }
        }
    } catch (const std::exception& e) {
        listFailure_ = e.what();
    }
    fillRestoreList(vaSpread1, rows);
    listedText_ = path;
}

// Only steps through the text to collect the keys. REST_START reads the contents again from
// listedText_, so the unpacked file has to stay in the work folder until then.
void SO_WizHijunFDAll::LOAD_YOU_4(const std::string& fileName) {
    const std::string path = shell::resolveCase(zipWorkFolder() + fileName);
    std::vector<std::vector<std::string>> rows;
    try {
        auto in = T_sisan::TextRecordReader::fromCp932File(path);
        const std::string tag = in.field().text;
        // Tags are compared as text, so SO2025 passes because S sorts after H. A tag below H21
        // gives a count of 0 and takes the no-data path.
        const double count = tag >= "H21" ? QvGlobal::LeadingNumber(in.field().text) : 0;
        if (count <= 0) {
            forms::Beep();
            ::tables::you4State().CurrentYou4Key = {};
            forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
            closeAfterRun_ = true;
            return;
        }
        // A record is the zone, the name, one further field, the row count m and then m rows of
        // perRow fields. With m = 3, 24 fields are passed over under SO2025 and 21 under a lower
        // tag.
        const int perRow = tag >= "SO2025" ? 8 : 7;
        for (int k = 1; k <= count; ++k) {
            try {
                const std::string zone = in.field().text;
                const std::string name = in.field().text;
                in.field();
                const double m = QvGlobal::LeadingNumber(in.field().text);
                // The limit keeps a misplaced field from being taken for a row count and sending
                // the skip below far through the text.
                if (m < 0 || m > 1000) throw T_sisan::TextRecordError("データの形式が正しくありません。（地域格差比準項目）");
                for (int i = 0; i < static_cast<int>(m) * perRow; ++i) in.field();
                rows.push_back({zone, name});
            } catch (const std::exception& e) {
                listFailure_ = std::to_string(k) + "件目のデータ：" + e.what();
                break;
            }
        }
    } catch (const std::exception& e) {
        listFailure_ = e.what();
    }
    fillRestoreList(vaSpread1, rows);
    listedText_ = path;
}

void SO_WizHijunFDAll::REST_START(const std::string& kind) {
    Disp_Data(kind);
    if (closeAfterRun_) return;
    const int n = vaSpread1.MaxRows();
    meterRange(0);
    // All rows start ticked, and each loses its tick once its record is written. After a stop or
    // an error the remaining ticks show what was not restored.
    setAllChecks(vaSpread1, true);
    if (checkedRows(vaSpread1) == 0) {
        if (!listFailure_.empty()) noteFailure("復元するファイルを読み込めません。\n" + listFailure_);
        return;
    }
    meterRange(static_cast<int>(checkedRows(vaSpread1)));
    KeepShared keep;
    const std::string folder = QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder);
    // A failure from the listing is carried along: the records read before it are restored first,
    // and it is reported at the end unless an error in the restore takes its place.
    std::string failure = listFailure_;
    int done = 0;
    try {
        if (kind == "SO_HJN") {
            const std::string path = folder + T_sisan::kHjnFileName;
            if (!QvGlobal::FileExists(path)) T_sisan::CreateHjnDatabase(path);
            dao::Database db = dao::Database::open(path);
            for (int j = 1; j <= n && j <= static_cast<int>(tables_.size()); ++j) {
                forms::DoEvents();
                if (CheckStop()) break;
                if (QvGlobal::LeadingNumber(vaSpread1.GetText(1, j)) == 0) continue;
                const T_sisan::HjnTable& t = tables_[static_cast<std::size_t>(j) - 1];
                SetStatusText("ただ今、「" + t.key.zone + "-" + t.key.setName + "-" + t.key.condition + "-" + t.key.item +
                              "」復元中・・・");
                T_sisan::WriteHjnTable(db, t);
                vaSpread1.SetText(1, j, "0");
                meterValue(++done);
                if (onRowDone) onRowDone(j);
            }
            KELMAR::CloseDatabase(db);
        } else {
            SO_YOU_4& ed = formatEditor();
            auto in = T_sisan::TextRecordReader::fromCp932File(listedText_);
            const std::string tag = in.field().text;
            // The count is passed over, because n, the number of rows actually listed, limits the
            // loop; it can be lower when the listing broke off.
            in.field();
            core::openFile().CurrentMdbPath = folder + T_sisan::kYou4FileName;
            for (int j = 1; j <= n; ++j) {
                forms::DoEvents();
                if (CheckStop()) break;
                // One editor serves all records, so its grids are reset before each read and
                // nothing depends on what the record before left in them.
                for (auto& g : ed.SS1) T_sisan::ResetYou4Grid(g.index(), false, &ed);
                T_sisan::ReadYou4Text(in, tag, &ed);
                // The tick is tested only after the record has been read, because the text is read
                // forwards: leaving out the read would give the next row this row's data.
                if (QvGlobal::LeadingNumber(vaSpread1.GetText(1, j)) == 0) continue;
                SetStatusText("ただ今、「" + vaSpread1.GetText(2, j) + "-" + vaSpread1.GetText(3, j) + "」復元中・・・");
                ::tables::you4State().CurrentYou4Key.zone = vaSpread1.GetText(2, j);
                ::tables::you4State().CurrentYou4Key.name = vaSpread1.GetText(3, j);
                core::openFile().CurrentMdbPath = folder + T_sisan::kYou4FileName;
                T_sisan::SaveYou4(&ed);
                vaSpread1.SetText(1, j, "0");
                meterValue(++done);
                if (onRowDone) onRowDone(j);
            }
        }
    } catch (const std::exception& e) {
        // done counts the records already written, so after two restored ones the message names
        // the third.
        failure = std::to_string(done + 1) + "件目のデータ：" + e.what();
    }
    restored_ += done;
    // The file's data in today's wording, whatever the archive's age.
    char num[16];
    // The folder name is the file number padded to four digits: 12 becomes 0012.
    std::snprintf(num, sizeof num, "%04d", core::openFile().CurrentFileNumber);
    const std::string fileFolder = QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + num;
    try {
        // This also runs after a stop or an error, for the records restored up to then. An
        // exception from it is dropped, so the restored records are still reported.
        KELMAR::UpgradeComparisonDatabases(fileFolder, 0, 0);
        KELMAR::UpgradeSedimentDisasterText(fileFolder, 0);
    } catch (const std::exception&) {
    }
    SetStatusText("");
    const char* what = kind == "SO_HJN" ? "比準表" : "要因項目";
    if (done > 0) noteWritten(std::to_string(done) + "件の" + what + "（" + folder + "）");
    if (!failure.empty()) noteFailure("復元を途中で中止しました。\n" + failure);
}

// --- closing ----------------------------------------------------------------------------------------

void SO_WizHijunFDAll::closing() {
    ::tables::WizardBatchFlag() = 0;
    const std::string folder = core::openFile().CurrentFileFolder;
    // Nothing is stored when the valuation file's folder no longer exists.
    if (QvGlobal::FolderExists(folder)) {
        const std::string own = QvGlobal::AddPathSeparator(folder) + "Kelmar.ini";
        const char* section = "SO_WizHijunFDAll";
        // No choice (-1) is stored as 0, the same value as a restore.
        QvGlobal::WriteIni(section, "SSOption1", own, std::to_string(option_ < 0 ? 0 : option_));
        for (int i = 0; i < 4; ++i)
            QvGlobal::WriteIni(section, "Check1(" + std::to_string(i) + ")", own, Check1[i].value() == 1 ? "1" : "0");
        QvGlobal::WriteIni(section, "imText1(1)", own, ImText1[1].text());
        QvGlobal::WriteIni(section, "比準表名", own, ImText1[3].text());
        QvGlobal::WriteIni(section, "用途区分", own, ImText1[2].text());
    }
    KELMAR::CleanWorkFiles("", true);
}

}  // namespace exchange::comparison
