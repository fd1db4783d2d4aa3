// KAN_SETFOLDER: the data folder settings dialog ("データフォルダ設定"). Edits the six folders of
// "SETFOLDER.Ini", refuses empty and duplicate folders, and on closing saves them and prepares the
// new folders at once (folder globals, missing folders, base data, start-up upgrades).
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class KAN_SETFOLDER : public forms::Form {
public:
    forms::Panel SSPanel1{*this, "SSPanel1"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::Button> cmdPath{*this, "cmdPath"};
    forms::ControlArray<forms::Button> Command2{*this, "Command2"};
    forms::Label LabelNote{*this, "LabelNote"};
    forms::Label LabelHint{*this, "LabelHint"};

    KAN_SETFOLDER();

    // Fills the boxes and shows the dialog modally; the folders are saved when it closes. -1.
    int Disp();
    void LoadFolders();
    void SetDefaults();
    // False (after the warning) when a box is empty or two boxes are equal ignoring case.
    bool ValidateFolders();
    void SaveFolders();
    static std::string DefaultSubfolderName(int i);

    int result = -1;

private:
    void onRootChange();
    void onBrowse(int i);
};
