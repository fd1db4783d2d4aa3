// SO_SET_01: the system settings of the open valuation file ("SO_SET01.MDB"): 89 choices in radio
// groups, three texts, whole presets, the initial settings of the master folder, and the settings
// as text ("SO_SET01.TXT") for the settings export and import.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/toolbar.h"

class SO_SET_01 : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::ScrollPanel SSScroll1{*this, "SSScroll1"};
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};          // one per group
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};  // choice n = value n
    forms::ComboBox CboHijun{*this, "CboHijun"};      // 採用比準表名 (value 100)
    forms::ComboBox CboMotoKakaku{*this, "CboMotoKakaku"};  // 元となる価格 (value 101)
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};  // (0): value 0, the free text
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};

    SO_SET_01();

    // The screen that opened this one; shown again on closing when SheetMenuCode is 24.
    forms::Form* caller = nullptr;

    // Shows the screen (not modal).
    void Disp();
    // Fills the screen from a settings database (empty: the open file's).
    void DATA_GET(const std::string& path);
    // Stores the screen into a settings database (empty: the open file's).
    void DATA_PUT(const std::string& path);
    // Reads "SO_SET01.TXT" of the folder into the screen (a missing file changes nothing).
    void DATA_GET_TXT(const std::string& folder);
    // Writes the screen as "SO_SET01.TXT" into the folder.
    void DATA_PUT_TXT(const std::string& folder);

    void ToolCommand(const std::string& id);
    // The light grey of chosen options, the panel's colour for the others.
    void PaintChoices();
    // The price-band screen (modal).
    void OpenPriceBands();

    static constexpr const char* kTextTag = "SO2025";

private:
    void formLoad();
    void formActivate();
    void formUnload();
    void buildGroups();
    void fillLists();
    void applyPreset(bool landPrice, bool tokyo, bool priceBands);
    bool activated_ = false;
    bool unreadable_ = false;  // its settings file could not be opened (said by then)
};
