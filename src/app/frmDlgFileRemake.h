// frmDlgFileRemake: the database re-creation ("データベースの再作成") of chosen data folders, a
// maintenance tool opened from the file list. Each folder is re-created as one unit
// (store::RebuildFolderDatabases): its files change together once every new file is checked, or
// not at all. Files that cannot be read are named at the end of their folder; a run can be stopped
// between files (the folder in work stays as it was).
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class frmDlgFileRemake : public forms::Form {
public:
    forms::Label Label1{*this, "Label1"};
    forms::Frame Frame1{*this, "Frame1"};  // 種類
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};
    forms::ControlArray<forms::Label> LabelFolder{*this, "LabelFolder"};
    forms::ControlArray<forms::TextBox> imTxt{*this, "imTxt"};
    forms::ControlArray<forms::Button> Cmd{*this, "Cmd"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::Label lblMsg{*this, "lblMsg"};

    frmDlgFileRemake();

    // Prepares and shows the dialog modally; 1 after 開始, 2 after キャンセル or the close box.
    int Disp();
    void InitDialog();
    void RunRemake();
    // The files of one kind's folder re-created (counted), with the messages of that folder.
    int RemakeKind(int kind);
    // The folder of a kind (empty for the kinds with none, and for kind 0 without a chosen file).
    std::string KindFolder(int kind) const;
    bool running() const { return running_; }

private:
    void formLoad();
    void formUnload();

    int result_ = 2;
    bool running_ = false;
    bool stop_ = false;
    bool stopped_ = false;
    bool failed_ = false;
};
