// SO_02 (標準地登録): the standard-land registry of the open valuation file ("SO_02.MDB",
// store/registry_lands.h). The entry panel holds one land (LoadedLandNumber); the list grid below
// shows every land with a mark column the tools act on: deletion, renumbering, copying the survey
// and date items to the marked lands, issue numbers (FrmNo) and the bulk date change (SO_DATE).
//
//   auto& s = ...;                 // created by name ("SO_02") from the main menu
//   s.Load(); s.Show();            // closing saves the land and goes back through the navigation
//
// Every move to another land saves the loaded one first; a save that is refused (a date that does
// not exist) keeps the panel and the land as they were.
#pragma once

#include <memory>
#include <string>

#include "store/page_values.h"

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace masters::ui {
class frmListBox;
class frmListBox_KAN;
}  // namespace masters::ui

class SO_02 : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};       // (0): the file's title line
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};       // 0: the number, 1-14: text values
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0: 整理番号, 1-13: number values
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};           // the three option groups
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};  // 宅地区分 1-6
    forms::ControlArray<forms::OptionButton> SSOption2{*this, "SSOption2"};  // 借地権 Ａ, Ｉ
    forms::ControlArray<forms::OptionButton> SSOption3{*this, "SSOption3"};  // 利害関係 無, 有
    forms::ControlArray<forms::Button> SSCommand1{*this, "SSCommand1"};   // 0: 他の宅地へ複写, 12: 番号作成
    forms::Grid vaSpread1{*this, "vaSpread1"};
    // FitToWindow (grid as wide as the window less 200 twips, as tall as what is left below it) and
    // the header rule SSPanelLine across the window are the layout's work: the grid's row expands
    // and the caption band's row spans the window on every resize.

    SO_02();
    ~SO_02() override;

    // Remembers the caller and shows the screen.
    void Disp(forms::Form* caller);

    void DATA_CLA(int firstNumber, int firstText);
    // Loads a land; false when the user cancelled nothing changes other than the panel.
    void DATA_GET(const std::string& landNumber);
    // Saves the panel under the number; false (with a message) when the panel holds something that
    // cannot be stored: nothing is written then.
    bool DATA_PUT(const std::string& landNumber);
    void LOAD_SO_02(const std::string& landNumber);
    // Registry tools.
    void DEL_SO_02();
    void SO_02_SEIRI();
    void CopyToMarkedLands();
    void CreateIssueNumbers();
    void ApplyBulkDateChange();
    void RunCommand(const std::string& toolId);
    void pr_fmListBox_ListEnter(const std::string& text);
    void pr_fmListBox_KAN_ListEnter(const std::string& text);

    const std::string& LoadedLandNumber() const { return loaded_; }
    int OpenListField() const { return openList_; }
    masters::ui::frmListBox* pickList() const { return list_.get(); }
    masters::ui::frmListBox_KAN* casePickList() const { return listKan_.get(); }
    // Whether row r (1..) of the list is marked.
    bool marked(int row) const;

private:
    void buildControls();
    void buildLayout();
    void formLoad();
    bool formQueryUnload();
    void formUnload();
    void closeLists();
    void textGotFocus(int index);
    void textDblClick(int index);
    void numberGotFocus(int index);
    void textKeyDown(int index, int& key);
    void numberKeyDown(int index, int& key);
    forms::Control* enterTarget(const forms::Control& from) const;
    void cellClick(int col, int row);
    void refreshMunicipality();
    // Saves the loaded land and loads the land of the typed or clicked number.
    void moveTo(const std::string& landNumber);
    bool anyMarked() const;
    void setMark(int row, bool on);

    std::unique_ptr<masters::ui::frmListBox> list_;
    std::unique_ptr<masters::ui::frmListBox_KAN> listKan_;
    std::vector<std::string> markedLands() const;
    std::string loaded_;
    // The panel's land was in the registry when loaded (not a new one being entered).
    bool loadedStored_ = false;
    // The panel holds a new land whose question was answered ｷｬﾝｾﾙ: emptied, and registered only
    // once it differs from what it showed then (shownOnLoad_) or 標準地保存 asks for it.
    bool emptyNew_ = false;
    // 宅地区分 and 借地権 as the loaded land stores them: kept when no option is on.
    int storedKind_ = 0;
    int storedLease_ = 0;
    // The panel's values as it showed the loaded land: a save writes only what differs.
    std::unique_ptr<store::PageValues> shownOnLoad_;
    store::PageValues panelValues() const;
    int openList_ = -1;
    forms::Form* caller_ = nullptr;
};

// Registers the screen under its window name, so that the main menu and the navigation open it.
void RegisterRegistryScreen();
