// KAN_BAKREST: "ﾊﾞｯｸｱｯﾌﾟと復元" of whole data sets (a valuation file, the base data, each master
// folder, all masters) as <name>.LST + <name>.000 LZH sets, and the migration tool that copies an
// older installation's data into the current folders. Opened by the file list's tools.
//
// Choices made:
// - A restore collects, joins and extracts the set in a work folder ("restnew" beside "restbak")
//   first; the data folder is emptied only once the set extracted whole and every database in it
//   opens with this installation's password (Jet files of older sets are converted on the way).
//   Cancel at a disk question, a missing piece, a damaged archive or a foreign password leave the
//   data folder as it was and say so (a row's folder the restore made for it goes again).
// - The all-masters restore reads each set under this program's name and, failing that, under the
//   older generation's "Qv_" name; with no set found at all it says so instead of "復元しました！".
// - A backup and a restore hold the data folder's tool lock for their whole run.
// - A backup makes its archive in a temporary folder of its own inside the data folder, which goes
//   with the run: nothing of the set stays beside the data (where a later backup would pack it),
//   and a run that dies leaves only that temporary, which the next start removes. Its completion
//   message lists what the archiver stored in whole lines, ending with the count.
// - A backup writes the new set beside the old one in the target and reads it back before it takes
//   the old set's names (core::DeliverBackupSet): a full disk, a target that became read-only, a
//   kill or a stop leave the old set whole, and the message says why. What stands at the set's
//   names and is no set of the program (a folder of the user's) is named and left. The close box
//   and キャンセル stop a backup that runs, after a question; an all-masters backup names every
//   set it could not save.
// - A restore keeps a journal of its steps beside its staged set: a restore whose program died is
//   undone while the data folder is untouched, else finished (the restored files moved in, the file
//   list's row and the passwords put right) at the next start or the next restore, with a message;
//   a data folder holding only a dead program's lock file counts as empty.
// - The migration converts the Jet databases it copied; its settings step acts on the migrated row
//   (only when a valuation file was migrated); the master sources are all checked before the
//   first is copied, so a missing one stops the run before anything changed.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace shell {
class Replacement;
}

class KAN_BAKREST : public forms::Form {
public:
    forms::Panel SSPanelTop{*this, "SSPanelTop"};
    forms::Label Label3{*this, "Label3"};
    forms::Label LabelBackName{*this, "LabelBackName"};
    forms::ControlArray<forms::Panel> SSPanel3{*this, "SSPanel3"};
    forms::ControlArray<forms::Label> lblCaption{*this, "lblCaption"};  // 0 "複写先：", 1 "復元元："
    forms::ControlArray<forms::TextBox> ImTxtDrive{*this, "ImTxtDrive"};
    forms::ControlArray<forms::Button> cmdExp{*this, "cmdExp"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::ControlArray<forms::Panel> SSPanel4{*this, "SSPanel4"};
    forms::ControlArray<forms::Panel> SSPanel5{*this, "SSPanel5"};
    forms::ControlArray<forms::Label> lblRow{*this, "lblRow"};
    forms::ControlArray<forms::Label> lblRowText{*this, "lblRowText"};  // the row sentences
    forms::ControlArray<forms::Label> lblWarn{*this, "lblWarn"};        // "慎重に行ってください・・・・・"
    forms::Label lblMsg1{*this, "lblMsg1"};
    forms::Panel KelmarPanel{*this, "KelmarPanel"};
    forms::CheckBox CheckKelmar{*this, "CheckKelmar"};
    // The migration panel.
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};  // 0 "評価書データ", 1 "マスタ関連(最初だけ)"
    forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};
    forms::ControlArray<forms::CheckBox> KanDataCheck{*this, "KanDataCheck"};
    forms::ControlArray<forms::CheckBox> KanMstCheck{*this, "KanMstCheck"};
    forms::Label lblPath{*this, "lblPath"};
    forms::TextBox ImTxtPath{*this, "ImTxtPath"};
    forms::Panel SSPanelButtom{*this, "SSPanelButtom"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::Label lblMsg{*this, "lblMsg"};

    KAN_BAKREST();

    // mode "バックアップ", "復 元" or "移行ツール"; kind "SO_FILE", "KIHON", "MST", "MST_KAN", "CODE",
    // "BUN" or "ALL". Shows the window modally.
    void Disp(const std::string& mode, const std::string& kind);
    // The file list's row the window works on (its active row) and its grid, refreshed by File_Put.
    void setFileList(int activeRow, forms::Grid* grid) {
        listRow_ = activeRow;
        listGrid_ = grid;
    }

    void zpfGetName(const std::string& kind);
    void COPY_START();
    void COPY_START_ALL();
    void RESTOR_START();
    void RESTOR_START_ALL();
    void File_Put(int row);
    void LoadOldFileList();
    void IKOU_START();
    bool IKOU_Copy(const std::string& source, const std::string& target);
    void zpfConvert();

    // Called at each step of a restore ("locked", then each phase of its journal, "moved" after each
    // file moved in); for tests that end a restore's program at a chosen point.
    static inline std::function<void(const std::string& step)> restoreStep;

    // Window state, readable for the callers' checks.
    const std::string& dataFolder() const { return dataFolder_; }
    const std::string& archiveName() const { return archiveName_; }
    int rowNumber() const { return row_; }

private:
    // Empty: a folder with nothing to back up; Stopped: the user stopped the run at a set's retry question.
    enum class SetRun { Done, Skipped, Failed, Empty, Stopped };
    // One set of the all-masters runs.
    // `why` says what kept a failed set from its target.
    SetRun COPY_START_SINGLE(const std::string& dataFolder, const std::string& name, std::string& why);
    // Packs the data folder's own files into `archive` and delivers it to the target as the set
    // `name` (core::DeliverBackupSet), the status line and the meter showing it; `why` names what
    // failed. Stopped: the user stopped it (the target as it was).
    SetRun packAndDeliver(const std::string& dataFolder, const std::string& name, bool noImages, const std::string& target,
                          const std::string& status, std::string& output, std::string& why, bool& stopped);
    // The poll of a backup run: lets the window's events through and, when the close box or
    // キャンセル asked for a stop, asks "処理を中止します。よろしいですか？"; false: stop.
    bool keepGoing();
    SetRun RESTOR_START_SINGLE(const std::string& dataFolder, const std::string& name);
    // Collects the pieces from `source` (asking disk by disk) into the folder "restnew" where the
    // restore keeps its journal, joins them, extracts the set into `filesFolder` (in the work folder
    // of the replacement that puts it in place) and checks the databases; on success the extracted
    // files lie there and `output` holds the archiver's report. `question` makes the disk question
    // of piece k. キャンセル at a step's retry question sets restoreStopped_.
    bool stageSet(const std::string& source, const std::string& name, int pieces, const std::string& staged,
                  const std::string& filesFolder, const std::function<std::string(int)>& question, std::string& output,
                  bool reportFailure);
    // Keeps the old files of the data folder in the work folder and the trash, then puts the files
    // extracted into `files` in their place through `set`.
    bool replaceFolderContent(const std::string& folder, const std::string& staged, const std::string& files,
                              const std::string& keep, shell::Replacement& set);
    // The restore's journal in "restnew" at `phase` (with the folder, the row, whether the restore
    // made the folder, and the set's files once they are known).
    void writeRestoreJournal(const std::string& staged, const std::string& phase);
    void setStatus(const std::string& text);
    void layoutWindow();
    void formUnload();

    std::string mode_;
    std::string kind_;
    int listRow_ = 0;
    forms::Grid* listGrid_ = nullptr;
    int row_ = 0;
    std::string dataFolder_;
    std::string archiveName_;
    std::string workFolder_;
    std::string titleDb_;
    std::string fileListDb_;
    // The folder and file-list row of the restore in progress (its journal names them).
    std::string restoreTarget_;
    int restoreRow_ = 0;
    std::string restoreFailure_;  // why the restored set could not take the folder's place
    bool restoreMade_ = false;     // the restore made the data folder
    std::string restoreSetLines_;  // the journal's lines naming the restored set's files
    bool restoreStopped_ = false;  // キャンセル at a step's retry question
    // The SHA-256 of each file of the set as the extraction wrote it, by name.
    std::map<std::string, std::string> extractedDigests_;
    bool activated_ = false;
    bool closeAfterRun_ = false;
    // A backup run under way can be stopped (the close box and キャンセル ask for it).
    bool stoppable_ = false;
    bool stopAsked_ = false;
};

// The file list's backup, restore and migration tools: opens KAN_BAKREST for the command with the
// list's active row; false when the command is none of them. A restore into a row whose folder
// already holds data is refused first.
bool KAN_BAKREST_RunListCommand(const std::string& id, int activeRow, forms::Grid* grid);
// A restore whose program died part-way (found by the journal of its staged set) is finished from
// the point where the data folder was first touched, or else undone, and said so; the file list's
// row is put right (in `grid` too when given). True when one was found. Run at start and before a
// restore.
bool KAN_BAKREST_RecoverInterruptedRestore(forms::Grid* grid = nullptr);
