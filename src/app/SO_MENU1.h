// SO_MENU1: the main menu of one open valuation file. Seven categories of launch buttons, a menu
// bar and a tool bar; the code of the last screen launched is kept in the file's "SO_MENU1.MDB" and
// picks the category the menu opens on. Closing the menu returns to the file list.
//
// Screens are reached through launchers: a button or tool without a launcher is shown disabled.
// Later screens register theirs (RegisterLaunch / RegisterTool) before the menu is created:
//
//   SO_MENU1::RegisterLaunch("SSCommand2", 17, [](SO_MENU1& menu) { showGeneralCaseCard(menu); });
//
// The menu runs the common steps of a launch (registry check, remembering the code, hiding itself)
// and then the launcher, which receives the menu as the caller to Show again on closing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/toolbar.h"

class SO_SET_01;

class SO_MENU1 : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::ControlArray<forms::Panel> SSPanel2{*this, "SSPanel2"};
    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};
    forms::Label LabelKen{*this, "LabelKen"};
    forms::Label LabelName{*this, "LabelName"};
    forms::ControlArray<forms::Picture> Image1{*this, "Image1"};
    forms::ScrollPanel SSScroll1{*this, "SSScroll1"};
    forms::Panel SSPanelBody{*this, "SSPanelBody"};
    forms::Panel SSPanelLeft{*this, "SSPanelLeft"};
    forms::ControlArray<forms::Button> SSCommandMenu{*this, "SSCommandMenu"};
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};
    // The two columns of a long category (2 x category, 2 x category + 1).
    forms::ControlArray<forms::Panel> SSPanelColumn{*this, "SSPanelColumn"};
    static constexpr int kMenuEntriesPerColumn = 18;
    forms::ControlArray<forms::Button> SSCommand1{*this, "SSCommand1"};
    forms::ControlArray<forms::Button> SSCommand2{*this, "SSCommand2"};
    forms::ControlArray<forms::Button> SSCommand3{*this, "SSCommand3"};
    forms::ControlArray<forms::Button> SSCommand4{*this, "SSCommand4"};
    forms::ControlArray<forms::Button> SSCommand5{*this, "SSCommand5"};
    forms::ControlArray<forms::Button> SSCommandPointMap{*this, "SSCommandPointMap"};
    forms::ControlArray<forms::Button> SSCommandNabi{*this, "SSCommandNabi"};
    forms::ControlArray<forms::Label> LabelWizMsg_Nabi{*this, "LabelWizMsg_Nabi"};

    SO_MENU1();
    ~SO_MENU1() override;

    // 1: unloading goes back to the file list; 0: another screen takes over.
    int ReturnToFileList = 1;
    // Called when the menu unloads with ReturnToFileList = 1 (the main window shows a new file list).
    std::function<void()> onReturnToFileList;

    // What a button or tool opens. The menu is the caller: hidden screens Show it again on closing.
    using Launch = std::function<void(SO_MENU1& menu)>;
    // Registers the launcher of button `index` of array `arrayName` ("SSCommand1" .. "SSCommand5",
    // "SSCommandNabi", "SSCommandPointMap"), or of a tool id; an empty function removes it. Menus
    // created afterwards enable the button. Answers the launcher it replaces.
    static Launch RegisterLaunch(const std::string& arrayName, int index, Launch open);
    static Launch RegisterTool(const std::string& id, Launch run);

    void Disp_Title();
    void Disp_SET();
    void DATA_GET_SET_01();
    void LOAD_SO_MENU1();
    void SAVE_SO_MENU1();
    static void SetScrollPosition(forms::ScrollPanel& scroll, int vPosition, int hPosition);

    // Shows category i's panel in its colour (a click on SSCommandMenu(i)).
    void ChooseCategory(int i);
    int currentCategory() const { return category_; }
    void ToolCommand(const std::string& id);
    // The monthly-rate command: sets the time-adjustment period (one year up to the price time) and
    // opens the monthly change-rate master for the default prefecture.
    void OpenMonthlyRateMaster();
    // The hover look of a launch button of SSCommand1 .. SSCommand5 (over = the pointer entered).
    void HoverLaunchButton(const std::string& arrayName, int index, bool over);

    // The category colour (&HBBGGRR) of category i.
    static forms::Color CategoryColor(int i);

    // The system settings screen while it is open from the menu (nullptr otherwise).
    SO_SET_01* systemSettings() const { return settings_.get(); }
    void OpenSystemSettings();
    // The title page while it is open from the menu (nullptr before).
    forms::Form* titlePage() const { return titlePage_.get(); }
    void OpenTitlePage();

private:
    void formLoad();
    void formUnload();
    void InitMenuLayout();
    void Resize();
    void buildButtons();
    void buildToolbar();
    void Launch_(const std::string& arrayName, int index);
    void Wizard_(int index);
    forms::ControlArray<forms::Button>* arrayByName(const std::string& name);

    int category_ = 0;
    std::unique_ptr<SO_SET_01> settings_;
    // What the series' pages are handed to come back here holds this while the menu lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::unique_ptr<forms::Form> titlePage_;
};
