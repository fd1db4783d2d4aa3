// KAN_HENDO_DLG: names a region of the monthly change-rate master - prefecture and municipality
// codes and a region name, which together name its rate file "KAN_HENDO_<pp><ccc><name>.ini".
// Mode 0 新規作成 (also the period and interval the master fills the date rows from), 1 地域複写
// (target of a copy), 2 地域名の変更. The caller makes one, calls Disp, reads the fields, unloads it.
//
//   KAN_HENDO_DLG dlg;
//   if (dlg.Disp(0, "13101", "")) { dlg.JISCODE(); dlg.ChiikiName(); dlg.StartDate(); ... }
//   dlg.Unload();
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class KAN_HENDO_DLG : public forms::Form {
public:
    KAN_HENDO_DLG();
    ~KAN_HENDO_DLG() override;

    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 0 作成/複写/変更, 1 キャンセル
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::Panel sspKikan{*this, "sspKikan"};  // the period, mode 0 only
    forms::ListBox List1{*this, "List1"};

    // Shows the dialog modally; true when accepted.
    bool Disp(int mode, const std::string& regionCode, const std::string& regionName);

    // "00" prefecture + "000" municipality when both are non-zero, else empty.
    std::string JISCODE() const;
    // Takes only a code of exactly 5 characters (and the municipality name from the master).
    void setJISCODE(const std::string& code);
    std::string ChiikiName() const;
    void setChiikiName(const std::string& name);
    // The start derived from the end and the years back (also written into the hidden fields).
    std::string StartDate();
    std::string EndDate() const;
    // 0 one year, 1 half year, 2 quarter, 3 one month.
    int DateInterval() const;
    std::string DateIntervalText() const;

    // Mode 0 accepted for a region whose file exists and the user agreed to replace it: the old
    // file is left in place until the master saves the new table over it.
    bool ReplacesExisting() const { return replaces_; }
    bool result() const { return result_; }

    // The region name can stand in a file name of the rate folder: no path separator, no
    // character a file name cannot hold, no control character.
    static bool IsUsableRegionName(const std::string& name);
    // The rate file of a region in `folder` (with its separator); empty when the code is not 5
    // digits or the name is empty or unusable, so nothing is ever written outside the folder.
    static std::string RateFilePath(const std::string& folder, const std::string& jisCode, const std::string& name);

private:
    void accept();
    void focusFirstField();
    void showPicker(int kind);
    void takePick();
    static std::string dateText(double y, double m, double d);

    int mode_ = 0;
    std::string code_;
    std::string name_;
    bool result_ = false;
    bool replaces_ = false;
    int pickKind_ = 0;  // 0 none, 1 prefectures, 2 municipalities
};
