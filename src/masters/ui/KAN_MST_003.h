// KAN_MST_003 (県・市区町村登録): the municipalities of each prefecture (MST_003_<pp>.MDB of the
// case-master folder) and the user's defaults that the valuation-file list requires before it
// opens a file: the default prefecture and the default appraiser (Kelmar.ini).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace masters::ui {

class KAN_MST_003 : public forms::Form {
public:
    KAN_MST_003();

    static constexpr int kRows = 200;

    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};
    forms::Grid vaSpread2{*this, "vaSpread2"};  // prefectures
    forms::Grid vaSpread1{*this, "vaSpread1"};  // municipalities
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::Frame Frame2{*this, "Frame2"};
    forms::TextBox ImTxtPath{*this, "ImTxtPath"};
    forms::Button CsCmdRefer{*this, "CsCmdRefer"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::ListBox List1{*this, "List1"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};

    void LOAD_MST_003();
    void SAVE_MST_003();
    void mst_name(int index);
    void code1_load();
    std::string code1_get(double code, const std::string& indexName);

    // The municipality file on show.
    const std::string& currentFile() const { return currentFile_; }
    const std::string& appraiserFile() const { return appraiserFile_; }

private:
    void buildLayout();
    void onCommand(const std::string& id);
    void takeOverFromBrontal();
    void chooseBrontalFolder();
    void pageList(int keyCode);
    void hideList() { List1.setVisible(false); }
    void setupMunicipalityGrid();
    // The prefecture of the list's row shown (the grid saved first); false when its file could not
    // be read (said, and the one on show stays).
    bool showPrefecture(int row);
    void tellUnreadMunicipalities(int code, const std::exception& e);
    // What was typed into 規定県コード / 規定評価員コード, taken as the box is left.
    void takeTypedPrefecture();
    void takeTypedAppraiser(bool tell);
    void clearMunicipalityGrid();

    std::string currentFile_;
    int shownRow_ = 0;  // the prefecture list's row of the file on show
    // The municipality rows as loaded from the current file: a save writes only a grid that differs.
    std::vector<std::string> loadedRows_;
    std::vector<std::string> gridRows() const;
    std::string appraiserFile_;
    double focusValue_ = 0;
    double lookedUpCode_ = 0;  // the appraiser code the name box holds the name of
    // The prefecture code last taken: the one on show, or the one whose file could not be read (told
    // once; typed again it is not tried again, a click on its row is).
    double takenPrefecture_ = 0;
    // The settings as the window read them.
    struct Loaded {
        std::string brontal, kenName, name;
        double ken = 0, code = 0;
    } loaded_;
    double foundCode_ = 0;
    std::string foundName_;
};

}  // namespace masters::ui
