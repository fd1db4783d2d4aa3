// KAN_MST1 (県別マスタメンテナンス): the prefecture-specific masters of the case-master folder -
// era names (1), prefectures (2) and, per prefecture, municipalities (3), appraisers (4),
// subcommittees (5) and the standard-land and base-land labels (6, 7). The master list on the
// left; the rows of the master chosen on the right, saved whenever the user leaves the master,
// changes the prefecture or closes the window. A save the rows do not allow is refused with a
// message and the screen stays as it was.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace masters::ui {

class KAN_MST1 : public forms::Form {
public:
    KAN_MST1();

    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Panel SSPanel1{*this, "SSPanel1"};
    forms::Panel SSPanel2{*this, "SSPanel2"};
    forms::Panel SSPanel3{*this, "SSPanel3"};
    forms::Grid vaSpread1{*this, "vaSpread1"};  // the master list
    forms::Grid vaSpread2{*this, "vaSpread2"};  // the rows of the master on show
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    forms::Frame Frame2{*this, "Frame2"};
    forms::TextBox ImTxtPath{*this, "ImTxtPath"};
    forms::Button CsCmdRefer{*this, "CsCmdRefer"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ListBox List1{*this, "List1"};

    // Shows the window modally on master `master` (1-7) for prefecture `code` (0: the registered
    // default prefecture).
    void Disp(int master, double code);

    // Loads master n into vaSpread2 (bKihon: the shipped base copy; the save target stays the
    // master's own file). False when the base copy is missing or the file cannot be read (after
    // the message); the screen is then as it was.
    bool kan_mst1_get(int n, bool bKihon);
    // Saves vaSpread2 into the file it was loaded from. False when the rows are refused or the
    // file cannot be written (after the message); nothing is written then.
    bool kan_mst1_put(int n);
    // The catalogue length of master n; creates the folder and the master's file when missing.
    int kan_mst1_init(int n);
    void kan_mst1_sp_init(int n);
    void mst_name(int index);
    int KAN_ListInNo(int index) const { return 0; }
    // The control Enter moves the focus to; nullptr for none (and the focus stays).
    forms::Control* KAN_SetFocus(const std::string& name, int index, int keyCode);

    int currentMaster() const { return master_; }
    // The master on show against the list's row.
    std::optional<RecordOnScreen> recordOnScreen() const override {
        if (master_ == 0) return std::nullopt;
        return RecordOnScreen{std::to_string(master_), std::to_string(vaSpread1.ActiveRow())};
    }
    // The file the grid saves into, the prefecture code it was loaded for.
    const std::string& savePath() const { return savePath_; }
    int savePrefecture() const { return savePref_; }
    const std::string& currentPath() const { return currentPath_; }

private:
    void buildLayout();
    void firstActivation();
    void onCommand(const std::string& id);
    void layoutForMaster(int n);
    int prefectureCode() const;
    // Row `number` of the prefecture master: its trimmed 内容, and the last-found pair.
    std::string prefectureLookup(double number);
    void codeGotFocus();
    void codeKeyDown(int& key);
    void listPicked();
    void hideList();
    void insertOrDeleteRow(bool insert);
    void sortRows(const std::vector<int>& keys);
    void copyBaseLandLabels();
    void clearPersonalData();
    void takeOver();
    void importMinistryData();
    void chooseFolder();
    void showRefusal(const std::exception& e);

    int firstMaster_ = 1;
    double firstCode_ = 0;
    bool activated_ = false;
    int master_ = 0;
    std::string currentPath_;  // mst_name
    std::string savePath_;
    int saveMaster_ = 0;
    int savePref_ = 0;
    // The rows as the file gave them, in its order (none after the base copy was read): a save
    // writes only a grid that differs.
    std::vector<std::vector<std::string>> shownRows_;
    std::vector<std::vector<std::string>> gridRows() const;
    double tag_ = 0;           // the code box's value when it got the focus
    bool listInUse_ = false;
    double foundRow_ = 0;
    std::string foundName_;
};

}  // namespace masters::ui
