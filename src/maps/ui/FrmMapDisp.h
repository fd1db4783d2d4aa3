// FrmMapDisp: the map window ("位置表示"). It lists the points of the screen that opened it (the
// map list `SpdList`, one text row per point), finds a position for the rows without one through
// the geocoder and writes it back, writes one KML layer file per layer into Map/Xml, has the map
// page load them, and shows the chosen point in the property pane `SpdProp`. A marker dragged on the
// page is stored in the database it came from (ten decimals), and row 1's position goes back into
// the calling card's boxes after every marker answer and when the window closes.
//
//   KELMAR::ShowMapWindow(card, 0, nullptr, true);   // the cards: through the installed opener
//
// Callers whose map list is built: the transaction cards SO_T01_1-SO_T03_1, the rental card
// Qv_SO_S05 and the published-price cards SO_K01_1-SO_K04_1 (flag 1 公示地, 2 基準地).
//
// The map list's columns are those of the list layout (1 表示, 2 区分, 3 採用, 5-7 番号, 9 県名,
// 10 市区町村名, 11 所在及び地番, 12 住居表示, 24/25 緯度/経度 as text, 26/27 緯度[値]/経度[値], 36-74
// property items, 71/72 record keys).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "maps/kml_layer.h"
#include "platform/browser/web_view.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/popup_menu.h"
#include "platform/forms/toolbar.h"

namespace MduMap {
class Geocoder;
}
namespace dao {
class Database;
}

namespace maps::ui {

class FrmMapDisp : public forms::Form {
public:
    forms::Toolbar ssToolBars{*this, "ssToolBars"};
    forms::Panel SSPanelTop{*this, "SSPanelTop"};
    forms::Button Command3{*this, "Command3"};
    forms::Label lblPage{*this, "lblPage"};
    forms::Label lblSlash{*this, "lblSlash"};
    forms::Label lblMaxPage{*this, "lblMaxPage"};
    forms::Button Command2{*this, "Command2"};
    forms::Label lblMessage{*this, "lblMessage"};
    forms::Splitter SSSplitterMain{*this, "SSSplitterMain"};
    forms::Panel PanelList{*this, "PanelList"};
    forms::Grid SpdList{*this, "SpdList"};
    forms::Panel SSPanel1{*this, "SSPanel1"};
    forms::Grid SpdProp{*this, "SpdProp"};
    forms::Panel SSPanel_Map{*this, "SSPanel_Map"};
    forms::Panel DouleClickPanel{*this, "DouleClickPanel"};
    forms::Button CmdLeftUp{*this, "CmdLeftUp"};
    forms::Button CmdUp{*this, "CmdUp"};
    forms::Button CmdRightUp{*this, "CmdRightUp"};
    forms::Button CmdLeft{*this, "CmdLeft"};
    browser::WebView WebKokudo{*this, "WebKokudo"};
    forms::Button CmdRight{*this, "CmdRight"};
    forms::Button CmdLeftDown{*this, "CmdLeftDown"};
    forms::Button CmdDown{*this, "CmdDown"};
    forms::Button CmdRightDown{*this, "CmdRightDown"};
    forms::Timer Timer2{*this, "Timer2"};
    // The list's pop-up menu of the case slots (the selection dialog and the income master).
    forms::MenuItem Menu01{*this, "Menu01"};
    forms::ControlArray<forms::MenuItem> Menu01_01{*this, "Menu01_01"};

    FrmMapDisp();
    ~FrmMapDisp() override;
    // The one window of the program, loaded.
    static FrmMapDisp& open();

    // ---- entry points
    // Opens the map for the caller; unloads again without showing when nothing can be listed.
    void Disp(forms::Form& caller, int lnFlg, forms::Form* o_JireiMaeForm, bool bModal);
    void RefreshData();
    // True when the caller (a form name) has its map list built here.
    static bool SupportsCaller(const std::string& callerName);

    // ---- set-up and draw cycle
    bool ClearMapList();
    bool ResetWindow() { return ClearMapList(); }
    bool PrepareForCaller(forms::Form& caller);
    bool SetupWindow(forms::Form& caller) { return PrepareForCaller(caller); }
    bool fDocumentComplete(const std::string& file);
    bool fTimerTimer(int startRow = 0);
    bool fAddressToLatLon();
    // One layer file; `scriptFile` gets the page's address of it, or "" when the layer has no row.
    bool fCreateXml(const std::string& folder, const std::string& mainKey, const std::string& layer, std::string& icon,
                    std::string& scriptFile, int startRow = 0);
    bool fSaveXml();
    void ArrangeControls();
    void LayoutWindow() { ArrangeControls(); }
    bool FitPropertyPane();

    // ---- the list
    bool LoadMapList();
    void Jirei_SelectMark() {}
    std::string GetGridText(forms::Grid& grid, int row, int col);
    bool SetGridText(forms::Grid& grid, int row, int col, const std::string& value);
    bool SetGridForeColor(forms::Grid& grid, int row, int col, long color);
    bool SetListCellForeColor(forms::Grid& grid, int row, int col, long color) {
        return SetGridForeColor(grid, row, col, color);
    }
    bool DeleteGridRow(forms::Grid& grid, int row);
    bool ReadTransactionCaseT01(const std::string& name, const std::string& number, int row);
    bool ReadTransactionCaseT02(const std::string& name, const std::string& number, int row);
    bool ReadTransactionCaseT03(const std::string& name, const std::string& number, int row);
    bool ReadRentalCase(const std::string& name, const std::string& number, int row);
    bool ReadPublishedPointK01(const std::string& name, double number, int& row);
    bool ReadPublishedPointK02(const std::string& name, double number, int& row);
    bool ReadPublishedPointK03(const std::string& name, double number, int& row);
    bool ReadPublishedPointK04(const std::string& name, double number, int& row);
    // Stores the row's position in the database its point came from (row < 1: the active row).
    void SaveRowLatLon(int row);

    // ---- whole documents: subject rows, walkers, adopted cases and points
    bool ReadSurveySheetH1(const std::string& land, int row);
    bool ReadSurveySheetH2(const std::string& land, int row);
    bool ReadSurveySheetH3(const std::string& land, int row);
    bool ReadSurveySheetH4(const std::string& land, int row);
    bool ReadSurveySheetH5(const std::string& land, int row);
    bool LoadSurveySheetListH1();
    bool LoadSurveySheetListH2();
    bool LoadSurveySheetListH3();
    bool LoadSurveySheetListH4();
    bool LoadSurveySheetListH5();
    bool LoadStandardLandRegistry();
    bool ReadOpinionWorksheetRows();
    bool ReadAdoptedCasesSO03(const std::string& land);
    bool ReadAdoptedCasesSO17(const std::string& land);
    bool ReadAdoptedCasesSO34(const std::string& land);
    bool ReadAdoptedRentalCases(const std::string& name, const std::string& number);
    bool ReadStandardisationPointsK01(const std::string& land);
    bool ReadStandardisationPointsK02(const std::string& land);
    bool ReadStandardisationPointsK03(const std::string& land);
    bool ReadStandardisationPointsK04(const std::string& land);
    bool ReadCaseListT01();
    bool ReadCaseListK01();
    bool ReadCaseListK02();
    bool ReadCaseListT02();
    bool ReadCaseListT03();
    bool ReadCaseListK03();
    bool ReadCaseListK04();
    bool ReadCaseListRental();
    bool ReadSelectionCasesT01(int onlySelected);
    bool ReadSelectionCasesT02(int onlySelected);
    bool ReadSelectionCasesT03(int onlySelected);
    bool ReadSelectionRentalCases(int onlySelected);
    // Paging: direction -1 = next, anything else = previous.
    void ShowListPage(int page, int direction);
    // Case slots: the pop-up menu's item chosen on the active row, and what it does in the dialog.
    void ChooseSlotMenuItem(int index);
    void AssignCaseSlot(int menuIndex, int row, const std::string& previousMark);
    void MarkSelectionSlot(const std::string& letter, const std::string& name, const std::string& number);

    // ---- marker answers and hand-back
    bool HandleSelectEvents();
    bool HandleMoveEvent();
    bool doc_onclick() { return HandleSelectEvents(); }
    bool doc_onmouseup() { return HandleMoveEvent(); }
    bool ScanSelectMarker() { return HandleSelectEvents(); }
    bool ScanMoveMarker() { return HandleMoveEvent(); }
    bool HandleMarkerEvent(const std::string& eventText);
    bool ApplyMarkerAnswer(const std::string& eventText) { return HandleMarkerEvent(eventText); }
    bool DrawDistanceLines();
    void ReturnPositionToCaller();
    void WriteBackToCaller() { ReturnPositionToCaller(); }
    bool BeforeClose();

    // ---- property pane
    bool ShowRowProperties(int row);
    bool SetupSubjectPane();
    bool SetupTransactionPane();
    bool SetupPublishedPointPane();
    bool SetupRentalPane();
    bool SetupOpinionWorksheetPane();
    bool SavePaneLabelItem(int row, int col);
    bool SetLabelItem(int row, int col) { return SavePaneLabelItem(row, col); }
    bool ShowHideMarker(int row, int col, bool state);
    void MoveCaseSlotMark(const std::string& mark, int row);
    void MarkListCase(const std::string& mark, int row) { MoveCaseSlotMark(mark, row); }

    // ---- commands
    bool fssToolBarsToolClick(const std::string& id);
    bool fMoveTodofuken(const std::string& strAddress);
    bool fPrint();
    void OpenGoogleMap(const std::string& position, const std::string& address);
    void OpenWebMapSearch(const std::string& position, const std::string& address) { OpenGoogleMap(position, address); }
    void OpenTileMap(const std::string& position, const std::string& address);
    void OpenMakerMapAt(const std::string& position, const std::string& address) { OpenTileMap(position, address); }
    void OpenZenrinMap();
    void OpenMakerMap() { OpenZenrinMap(); }
    void OpenOsmAttribution();
    void OpenMapAbout() { OpenOsmAttribution(); }

    // ---- small operations
    static std::string JoinCaseLabel(const std::string& name, const std::string& number1, const std::string& number2);
    static std::string GetLayerXmlPath(const std::string& folder, const std::string& mainKey, const std::string& layer);
    static std::string ReadMapIni(const std::string& section, const std::string& key, const std::string& file);
    static void WriteMapIni(const std::string& section, const std::string& key, const std::string& file,
                            const std::string& value);
    static std::string ReadIniValue(const std::string& section, const std::string& key, const std::string& file) {
        return ReadMapIni(section, key, file);
    }
    static void WriteIniValue(const std::string& section, const std::string& key, const std::string& file,
                              const std::string& value) {
        WriteMapIni(section, key, file, value);
    }
    static std::string fStringCurrencyFormat(const std::string& strVal, const std::string& szTani);
    static std::string fStringNumberFormat(const std::string& strVal, const std::string& strformat);
    static std::string BlankIfZero(const std::string& value);
    static std::string fStringHeadSpaceCreate(const std::string& strValue) { return strValue; }
    // One label item of a placemark (its "Data" element): key, name, value and display flag; the
    // caller's value gets the full-width space the file puts before it.
    static MduMap::KmlItem fNewNode(const std::string& strKey, const std::string& strName, std::string& strValue,
                                    const std::string& strFlg);
    // The settings file of the window, the page and the layer folder.
    static std::string MapFolder();
    static std::string MapIniPath();

    // ---- state (read by tests)
    const std::string& callerName() const { return callerName_; }
    int flag() const { return flag_; }
    const std::string& mainKey() const { return mainKey_; }
    int page() const { return page_; }
    int rowsPerPage() const { return rowsPerPage_; }
    bool busy() const { return busy_; }
    // The geocoder of the draw cycle (tests give it a local service and a short pause).
    MduMap::Geocoder& geocoder();

private:
    static bool isDocumentCaller(const std::string& n);
    bool loadDocumentList();
    bool readSurveySheet(int kind, const std::string& land, int row);
    bool loadSurveySheetList(int kind);
    bool readAdoptedCases(int series, const std::string& land);
    bool readStandardisationPoints(int kind, const std::string& land);
    bool readCaseList(int kind);
    bool readSelectionCases(int kind, int onlySelected);
    int firstRowOfPage(int page) const;
    void setPageCount(int rows);
    void buildSlotMenu();
    // The write-back of the document callers; false when the caller is a card (its own rule).
    bool saveDocumentRow(int row);
    bool applySettings();
    void buildTools();
    void enableToolsForCaller();
    std::vector<std::string> layersForCaller() const;
    std::string valuationFolder() const;
    std::string subjectRowsOf(const std::string& layer) const;
    bool readTransactionCase(int kind, const std::string& name, const std::string& number, int row);
    bool readPublishedPoint(int kind, const std::string& name, double number, int& row);
    void applySavedPositions();
    bool fillPane(int row, const std::string& layer);
    void toolState(const std::string& id, bool on) { ssToolBars.setToolChecked(id, on); }
    bool toolPressed(const std::string& id) const { return ssToolBars.toolChecked(id); }
    void onToolCommand(const std::string& id);
    void onPageLoaded(const std::string& file);
    void pump();

    // The window stays loaded for the whole run, its caller may not: a caller that closes lets go.
    forms::FormRef caller_;
    forms::FormRef previous_;
    std::string callerName_;
    int flag_ = 0;
    bool busy_ = false;
    bool firstLoad_ = false;
    int page_ = 1;
    int rowsPerPage_ = 30;
    std::string mainKey_;
    std::string pendingSlot_;
    std::string panDirection_;
    int labelPriceSubject_ = 2, labelPriceCase_ = 6, labelPricePublished_ = 10, labelPriceRental_ = 13;
    std::unique_ptr<MduMap::Geocoder> geocoder_;
    // While the geocoding pass runs, the databases it writes into stay open (one open per pass,
    // not per row); closed when the pass ends.
    struct OpenDatabases;
    std::unique_ptr<OpenDatabases> passDatabases_;
    dao::Database* writeDatabase(const std::string& path);
    void holdDatabases(bool on);
};

}  // namespace maps::ui
