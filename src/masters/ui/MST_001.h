// MST_001 (鑑定評価員登録): the appraiser register, general master 1: fifty lines, each with the
// appraiser's name, registration number, qualification and the firm's address, name, telephone
// and fax. The line being edited is saved, when the user changed it, as the user moves to another
// line or closes.
#pragma once

#include "masters/appraisers.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace masters::ui {

class MST_001 : public forms::Form {
public:
    MST_001();

    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::Label lblNote{*this, "lblNote"};

    void LOAD_MST_001();
    void GET_MST_001();
    void PUT_MST_001();
    void DATA_DEL();

    // The line being edited (0 = none).
    int editingLine() const { return static_cast<int>(ImNumber1[0].value()); }
    // The line being edited against the list's row.
    std::optional<RecordOnScreen> recordOnScreen() const override {
        return RecordOnScreen{std::to_string(editingLine()), std::to_string(vaSpread1.ActiveRow())};
    }

private:
    void buildLayout();
    void onCommand(const std::string& id);
    AppraiserLine onScreen();
    void showLine(int n);
    void writeLine(int line, const AppraiserLine& data);

    AppraiserLine shown_;  // the line as the screen put it up
};

}  // namespace masters::ui
