// SO_01 (表題入力): the title page of the open valuation file, "SO_01.MDB" (store/title_page.h).
// Loaded when it opens, saved when it closes (there is no save command); saving also copies the title
// and the price time into the valuation-file list and stamps the file's data version.
//
//   auto& page = ...;            // created by name ("SO_01") or directly
//   page.Load();
//   page.Disp(nullptr);          // from the main menu: closing shows the menu again
//
// Two pages in one scrolling area: the cover (表　紙) and the valuation conditions (評価条件); the
// two page buttons show one of them from its top. The era boxes open the era list and the first
// address box the appraiser register beside them (masters' pick list).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/toolbar.h"

namespace masters::ui {
class frmListBox;
}

class SO_01 : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};     // (0): the file's title line
    forms::ControlArray<forms::Button> SSCommandPage{*this, "SSCommandPage"};  // 表　紙, 評価条件
    forms::ScrollPanel SSScroll1{*this, "SSScroll1"};
    forms::ControlArray<forms::Panel> SSPanelPage{*this, "SSPanelPage"};      // the two pages
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};     // 0-18, see the .cpp table
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0-6: the date numbers
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};  // 0-2 option groups, 3-5 condition blocks
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};  // 利害関係: 無, 有
    forms::ControlArray<forms::OptionButton> SSOption2{*this, "SSOption2"};  // 資格
    forms::ControlArray<forms::OptionButton> SSOption3{*this, "SSOption3"};  // 番号 label
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};     // print the texts instead
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};        // fixed notes and block labels
    forms::Panel SSPanelMsg{*this, "SSPanelMsg"};                     // invalid price time
    forms::Panel SSPanelBottom{*this, "SSPanelBottom"};               // guidance

    SO_01();
    ~SO_01() override;

    // Remembers the caller (nullptr from the main menu), shows the window and sets the guidance.
    void Disp(forms::Form* caller);

    void DATA_CLA();
    void LOAD_SO_01();
    // Writes the controls to "SO_01.MDB" in one transaction, then SAVE_SO_FILE and the version stamp.
    void SAVE_SO_01();
    void SAVE_SO_FILE();
    // The pick list's selection.
    void pr_fmListBox_ListEnter(const std::string& text);

    // Shows page 0 (表　紙) or 1 (評価条件) from its top.
    void ShowPage(int page);
    int currentPage() const { return page_; }
    // The text box whose pick list is open; -1 when none.
    int openPickList() const { return pickBox_; }
    masters::ui::frmListBox* pickList() const { return list_.get(); }
    forms::Form* caller() const { return caller_; }

private:
    void buildControls();
    void buildLayout();
    void formLoad();
    bool formQueryUnload();
    void formUnload();
    void CheckPriceTime();
    // The submission and issue dates as loaded: one that does not exist (brought in, or stored before
    // the boxes refused it) is said as the page is shown.
    void NoteStoredDates();
    void textGotFocus(int index);
    // Where Enter (and Tab) go from a box; nullptr: Enter stays.
    forms::Control* enterTarget(const forms::Control& from);
    void textKeyDown(int index, int& keyCode);
    void numberKeyDown(int index, int& keyCode);
    void yearDblClick(int index);
    void closePickList();
    void fillAppraiser(int listPosition);

    forms::Form* caller_ = nullptr;
    int pickBox_ = -1;
    int page_ = 0;
    std::unique_ptr<masters::ui::frmListBox> list_;
};
