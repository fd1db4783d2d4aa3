// SO_DEL: the batch delete ("一括削除") of the open valuation file's data files, kind by kind.
// The grid lists every kind with its file names or patterns; ticked kinds go to the trash.
//
// Only files directly in the file's folder are touched, only plain files (never a folder or a
// link's target), and only what a row's names or patterns match. A kind goes as a whole: when one
// of its files cannot be moved to the trash, the ones already moved come back and the kind stays
// as it was. Every failure is listed at the end, naming the file and the reason.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace core {
class ClaSpread;
}

class SO_DEL : public forms::Form {
public:
    forms::Grid ssHyotaku{*this, "ssHyotaku"};
    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};
    forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};
    forms::ControlArray<forms::Button> Command2{*this, "Command2"};
    forms::Button cmdGetAll{*this, "cmdGetAll"};
    forms::Button cmdDeleteTmp{*this, "cmdDeleteTmp"};
    forms::Button cmdCancel{*this, "cmdCancel"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::Panel SSPanelRight{*this, "SSPanelRight"};  // the commands beside the grid
    forms::Panel picBottom{*this, "picBottom"};
    forms::Label lblMsg{*this, "lblMsg"};
    forms::ProgressMeter CSMeter2{*this, "CSMeter2"};

    SO_DEL();
    ~SO_DEL() override;

    // Builds the file's title line; modes 0, 7 and 8 run that check command first; shows modally.
    void Disp(int mode);

    // The check commands: 0 再評価対象ON, 7 全ON, 8 全OFF.
    void CheckCommand(int index);
    // 削除開始: asks, then moves the ticked kinds' files to the trash.
    void DeleteChecked();
    // 作業ﾌｧｲﾙ削除: the work files of the file's folder.
    void DeleteWorkFiles();

    static constexpr int kRows = 88;
    // The rows the grid keeps hidden (older income masters this system does not make).
    static bool hiddenRow(int row) { return row >= 12 && row <= 15; }
    // Rows that carry a check box (the group headings do not).
    static bool checkRow(int row);
    // The files of the folder that a row deletes: its names that exist and what its patterns match.
    std::vector<std::string> filesOfRow(const std::string& folder, int row) const;

    // What the last deletion could not move (file, reason).
    struct Failure {
        std::string file;
        std::string reason;
    };
    const std::vector<Failure>& failures() const { return failures_; }

    // How a file goes to the trash (replaced by tests that make a move fail).
    std::function<bool(const std::string& path, std::string* why, std::string* trashedAs)> trashFile;

private:
    void formLoad();
    void formUnload();
    void fillGrid();
    std::pair<int, int> comboRange() const;

    std::unique_ptr<core::ClaSpread> spd_;
    std::vector<Failure> failures_;
};
