// The survey-sheet shell: the report-sheet shell (sheets::SheetPage) with what the five standard
// residential land survey sheets share - three sections opened by the section buttons, unit
// choosers, the registry header, the land list of SO_TAKU with call-up and copy, the Enter walk,
// the master and code pickers, sentences, the floor-area-ratio calculator and the position tools.
// A sheet (SO_H1 ... SO_H5) is this shell given its SurveySpec (survey_tables.h).
//
//   class SO_H1 : public survey::SurveySheet { public: SO_H1() : SurveySheet(survey::surveySpec(1)) {} };
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sheets/sheet_page.h"
#include "sheets/survey/survey_tables.h"

namespace masters::ui {
class frmListBox_KAN;
}

namespace survey {

class SurveySheet : public sheets::SheetPage {
public:
    ~SurveySheet() override;

    // --- controls of the survey sheets (beside the shell's) ---
    forms::ControlArray<forms::Button> MenuButton{*this, "MenuButton"};   // the section buttons
    forms::ControlArray<forms::Panel> SSPanelBody{*this, "SSPanelBody"};  // the three sections
    forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};         // unit choosers
    forms::ControlArray<forms::Button> CmdGMap{*this, "CmdGMap"};         // route search per row
    forms::ControlArray<forms::Button> cmdPointMap{*this, "cmdPointMap"}; // nearest facility per row
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};     // "文章メンテナンス"
    forms::ControlArray<forms::Button> CSCmd_TOOL{*this, "CSCmd_TOOL"};   // (0) "計算表"
    forms::ControlArray<forms::Label> Label5{*this, "Label5"};
    forms::Button CSCmd_MAP{*this, "CSCmd_MAP"};             // "位置表示"
    forms::Button CSCmd_ZAHYOCLA{*this, "CSCmd_ZAHYOCLA"};   // clears the position
    forms::Label Label4{*this, "Label4"};

    // --- public routines ---
    void Disp(forms::Form* caller) override;
    void Pus_LoadDataList() override;
    void DATA_GET_SO_02(const std::string& number) override;
    // Makes a row of the land list current and shows its land (the land shown is saved first,
    // except before the first activation and while SheetReturnFlag is 1). Row 0: no current row.
    bool SelectListRow(int row);  // false: the land shown could not be saved
    // "LOAD_BACK" / "LOAD_NEXT" through the list.
    void LoadNeighbourRow(const std::string& direction);
    // "別の標準宅地調書へ複写...": the whole sheet onto another land chosen in SO_TAKU (mode 1).
    void CopyToOtherLand();
    // The tool commands of the sheet (the shell's own go on to SheetPage::ToolbarCommand).
    void RunSurveyCommand(const std::string& id);
    // A click on MenuButton(i).
    void SelectSection(int index);
    int currentSection() const { return section_; }
    void HidePickers();
    // The code picker's choice.
    void pr_fmListBox_KAN_ListEnter(const std::string& text);
    // A click on CSCmd_MAP, CSCmd_ZAHYOCLA, cmdPointMap(i), CmdGMap(i), CSCmdBtn1(i), CSCmd_TOOL(i).
    void ShowPosition();
    void ClearPosition();
    void SearchNearestFacility(int row);
    void OpenRoute(int row);
    void OpenFloorAreaRatioCalculator(int index);
    // The checks of the position tools: false (after saying so) without codes / without a position.
    bool CheckAreaCodes();
    bool CheckLatLon();
    // The route from the land to a station (its name + "駅"), the bus stop of the bus row, a place.
    void OpenStationRoute(const std::string& station);
    void OpenBusStopRoute();
    void OpenPlaceRoute(const std::string& place);
    // The list pane by list size and setting 55 (the shell's ShowListPane); layout steps the forms
    // layer's layout does by itself.
    void ApplyListPaneState() { ShowListPane(); }
    void FitSplitter() { ArrangeSplitter(); }
    void ArrangePanels() { ArrangePanes(); }
    // Whether 位置表示 applies (the first three sheets): map functions on, a land, and a position or
    // an address.
    bool IsPositionAvailable() const;
    // The map window of the land is in step with the sheet after every load; nothing is stored.
    void RefreshOpenMap();

    int PickerOwnerIndex() const { return PickTarget(); }
    const SurveySpec& spec() const { return spec_; }
    masters::ui::frmListBox_KAN* codePicker() const { return codePicker_.get(); }
    // The inputs in Enter order (text, number, unit and check boxes).
    const std::vector<forms::Control*>& enterOrder() const { return walk_; }

protected:
    explicit SurveySheet(const SurveySpec& spec);

    void setDefaults() override;
    void putExtra(store::PageValues& v) override;
    void getExtra(const store::LoadedPage& page) override;
    void textChange(int index) override;
    void pageLoad() override;
    void pageUnload() override;
    bool pageListEnter(int target, const std::string& text) override;
    void hidePageLists() override;

private:
    void buildSections();
    void placeRow(const LayoutRow& tokens, forms::Panel& body);
    void wireEvents();
    void textFocus(int index);
    void pressEnter(forms::Control& from, int& key);
    forms::Control* enterTarget(const forms::Control& from) const;
    void walkOn(forms::Control& from);
    void registerTypedText(int index);
    void openRouteTo(const std::string& tail);
    void updatePositionButton();
    int listOf(int box) const;
    bool isCodeList(int box) const { return listOf(box) < 0 && listOf(box) != 0; }
    double number(int box) const;
    void setNumber(int box, double value);

    const SurveySpec& spec_;
    int section_ = 0;
    bool filling_ = false;
    std::string callerName_;
    std::vector<forms::Control*> walk_;
    std::unique_ptr<masters::ui::frmListBox_KAN> codePicker_;
};

}  // namespace survey
