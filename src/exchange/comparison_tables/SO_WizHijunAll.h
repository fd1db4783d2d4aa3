// SO_WizHijunAll (比準表・要因項目データ授受ウィザード, the main menu's "比準表・要因項目ﾃﾞｰﾀ授受"):
// copies every comparison table and regional-factor format between the open valuation file and the
// base master, another valuation file, or one data folder of the sibling product's 地価公示 (KOUJI)
// or 地価調査 (COUSA) area, mapping the sibling's use zones onto this system's in a fifth step.
// Panels: 0 data kinds, 1 processing, 2 filters, 3 use-zone mapping (sibling sources), 4 ready.
//
// Choices made: the sibling folder defaults to the program folder's "Tovalen/Brontal" (as the case
// exchange wizard's); the sibling's Jet files are read where they lie for the lists and the mapping
// rows, and copied into "TMP" and converted there for the run; the state keys written at closing
// are not applied at opening (as before, the wizard starts afresh).
#pragma once

#include "exchange/comparison_tables/hijun_exchange.h"

namespace exchange::comparison {

class SO_WizHijunAll : public HijunExchange {
public:
    SO_WizHijunAll();
    ~SO_WizHijunAll() override;

    // STEP 2: the sibling folder.
    forms::Frame Frame2{*this, "Frame2"};
    forms::TextBox ImBrontalTxtPath{*this, "ImBrontalTxtPath"};
    forms::Button cmdBrontal{*this, "cmdBrontal"};
    // STEP 4: the mapping grid, its table name box and notes.
    forms::Grid Spd{*this, "Spd"};
    forms::ControlArray<forms::Label> lblNote{*this, "lblNote"};
    // The table names of the open file beside the mapping step's name box.
    forms::ListBox List2{*this, "List2"};

    // caller: the main menu (kept while open); mode -1 all kinds. Shows the wizard modally.
    void Disp(forms::Form* caller, int mode);
    // Disp without the modal show (tests and pictures drive it, then Show themselves).
    void Prepare(forms::Form* caller, int mode);

    bool ValidateStep(int panel);
    bool ValidateSiblingStep(int panel);
    void ResolveFolders() override;
    void FillMappingRows();
    void RunExchange() override;
    void chooseOption(int index);

    int stepNumber() const { return stepNumber_; }
    int stepTotal() const { return stepTotal_; }

protected:
    bool siblingSource() const override { return option_ == 3 || option_ == 4; }
    std::string mappedZone(const std::string& zone) const override;
    std::string mappingTableName() const override { return ImText1[0].text(); }
    std::vector<std::string> dropDownItems(int box) override;
    forms::ListBox& dropDownList(int box) override { return box == 0 ? List2 : List1; }
    void enterStep(int n) override;
    void runJob() override;

private:
    void next();
    void back();
    void fileChosen();
    void browseSibling();
    void enableSiblingOptions();
    void setupMappingGrid();
    void closing();
    std::string siblingFolder() const;

    forms::Form* caller_ = nullptr;
    int stepNumber_ = 1;
    int stepTotal_ = 4;
    int savedFlag_ = 0;
};

}  // namespace exchange::comparison
