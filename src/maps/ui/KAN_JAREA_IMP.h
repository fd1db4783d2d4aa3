// KAN_JAREA_IMP: the options of the JAREA drawing import ("JAREA図面取込"), kept in section
// "KAN_JAREA_IMP" of the program folder's Kelmar.ini. A JAREA package is one zip archive per case,
// "<key>-<n>.zip", holding the folder "<key>-<n>" with "-05.png" (location map), "-06.png" (plot map)
// and "-04.csv" (the text record). KAN_MAP::ImportJarea runs the import for the ticked rows.
#pragma once

#include <optional>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace maps::ui {

class KAN_MAP;

class KAN_JAREA_IMP : public forms::Form {
public:
    forms::Label lblTitle{*this, "lblTitle"};
    forms::Label lblNote{*this, "lblNote"};
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};
    forms::TextBox ImTxtPath{*this, "ImTxtPath"};
    forms::Button CsCmdRefer{*this, "CsCmdRefer"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
    forms::ComboBox Combo1{*this, "Combo1"};
    forms::ComboBox Combo2{*this, "Combo2"};
    forms::ControlArray<forms::NumberBox> ImN{*this, "ImN"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};

    KAN_JAREA_IMP();

    // Shows the dialog modally: true after "取込", false after "閉じる" or closing it otherwise.
    bool Disp(forms::Form* obFrm);

    bool Result = false;

private:
    void readOptions();
    void writeOptions();
    void browse();
};

// Extracts folder/name into destination (emptied into the trash first), every entry with its
// folders; false, after its message, when the archive is missing or cannot be extracted.
bool ExtractJareaZip(const std::string& folder, const std::string& name, const std::string& destination);
// Copies one package drawing into the work folder and makes its JPEG beside it (re-encoded at
// 100 - N when the dialog asks); the JPEG's name, or "" when none was made. A drawing of the same
// name there is replaced whole and goes to the trash; nothing when the copy cannot be made (the
// drawing there stays as it was, and the reason is in *why).
std::optional<std::string> CopyJareaImage(const std::string& source, const std::string& target, const KAN_JAREA_IMP& options,
                                          std::string* why = nullptr);
// Stores the dialog's two scales for a rental row when its text record exists and is not empty.
void SaveJareaRentScales(const std::string& recordPath, int row, KAN_MAP& window, const KAN_JAREA_IMP& options);

}  // namespace maps::ui
