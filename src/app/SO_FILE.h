// SO_FILE: the list of valuation files, the first screen inside the main window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/grid/find_dialogs.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"
#include "store/file_list.h"  // KELMAR::MakeFileTitleLine, StampFileVersion

class SO_FILE : public forms::Form, public core::FindCaller {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Panel SSPanelTop{*this, "SSPanelTop"};
    forms::Label LabelTitle{*this, "LabelTitle"};  // the heading: the edition + "ファイル選択"
    forms::Label LabelKen{*this, "LabelKen"};
    forms::Label LabelName{*this, "LabelName"};
    forms::Panel SSPanelTab{*this, "SSPanelTab"};  // holds the click panels
    forms::ControlArray<forms::Button> SSMenu{*this, "SSMenu"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::Panel SSPanelBottom{*this, "SSPanelBottom"};
    forms::Label Label1{*this, "Label1"};  // the double-click hint
    forms::Label StatusBar1{*this, "StatusBar1"};
    forms::Panel SSMsg{*this, "SSMsg"};
    forms::ControlArray<forms::Label> LabelMsg{*this, "LabelMsg"};  // the two lines of SSMsg

    // 0 while the list unloads because a file was opened: the unload then shows the main menu.
    int OpenMenuOnUnload = 1;

    SO_FILE();
    ~SO_FILE() override;

    // The program must end: another instance runs (the message has been shown).
    bool programMustEnd() const { return mustEnd_; }
    // Called after a file was opened and the list unloaded: the main menu takes its place.
    std::function<void()> onFileOpened;
    // Called for "ID_終了": the main window closes (it asks first).
    std::function<void()> onExitRequested;
    // Called by ResetWindowPositions: the main window goes to 0, 0 and is maximised.
    std::function<void()> onMainWindowReset;

    void Disp_SET();
    // マスタコンバート: the masters and case masters converted again, every step, after the user agrees.
    void ConvertMasters();
    // The open file's folder brought to this version (on the way to the menu), the step shown.
    void UpgradeOpenFile();
    // The list's rows from "SO_FILE.MDB". A list protected with another database password (an
    // office's shared folder, its password not yet set here), or a folder without a list whose
    // valuation files are, shows no row but says why in the status line, and the commands on the
    // list's files are refused with what to do (ListOfAnotherPassword) until the password is set;
    // no list is made there meanwhile.
    void LOAD_SO_FILE();
    bool ListOfAnotherPassword() const { return otherPassword_; }
    void SAVE_SO_FILE();
    void ZpfReMake_SO_FILE();
    // Opens valuation file `row`; false when refused (a message was shown).
    bool OpenValuationFile(int col, int row);
    void RunCommand(const std::string& id);
    void OpenMasterScreen(int index);
    void FindInList();
    void DeleteFile(int row);
    void ArrangeControls();
    void ResetWindowPositions();
    // Opens a web page in the desktop's browser; answers 0.
    int fMapUrlDisp(const std::string& url);
    // The address of a web page the list opens, from the program folder's Kelmar.ini section "Web":
    // key "Server" the base address (empty: none configured), and per page ("Inquiry", "MapSite",
    // "MapUploadSite") its path under the server or a full address. Empty unless it is an http or
    // https address.
    static std::string WebPageAddress(const std::string& page);

    void SearchValue(core::FrmFind& dialog) override;
    void DispHighlightBar() override;

private:
    void formLoad();
    void formActivate();
    void formQueryUnload(bool& cancel);
    void formUnload();
    void openWebPage(const std::string& page, const std::string& suffix = {});
    void buildToolbar();
    int activeRow() const;

    std::unique_ptr<forms::Form> factorCodes_;  // KAN_CODE2 while it is open beside the list
    bool mustEnd_ = false;
    bool firstActivationDone_ = false;
    bool otherPassword_ = false;
    std::string otherPasswordFile_;  // the list, or where it is missing a valuation file, of another password
    std::unique_ptr<forms::Form> postalCodes_;  // the postal-code editor while it is open
    // Refuses a command on the list's files (and says so) while they are of another password.
    bool refusedForAnotherPassword(const std::string& folder = {});
    // Said (true) where the folders the opening of `row` writes (the data folder, the row's folder)
    // are shared through a mount whose locks do not reach another member there.
    bool refusedWhereLocksDoNotReach(int row, const std::string& folder);
};
