// frmPointMap1: the nearest station, bus stop and facility search ("最寄駅・最寄バス停", titled by its
// kind followed by "検索"). The points of the users' own register (mduPointMap's PM_00n.MDB) inside
// a box around the subject and those of the location services are merged into one grid with their
// road and straight distances, sorted, and the chosen row goes back to the card or sheet:
//
//   frmPointMap1 w; w.Load();
//   if (w.ShowNearestSearch("駅", 13, 101, "丸の内一丁目9番1", 35.68, 139.76, 0))
//       name = w.SelectName(), line = w.SelectRosen(), road = w.SelectDKyori();
//
// Options are kept per kind in "DuZovuzUre.ini" of the program folder. The route pane is the
// program's own map page with the subject, the chosen point and the line between them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "maps/point_map.h"
#include "maps/point_register.h"
#include "platform/browser/web_view.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace MduMap {
class Geocoder;
}

namespace maps::ui {

class FrmPointMap_Z;

class frmPointMap1 : public forms::Form {
public:
    forms::Toolbar ssToolBars{*this, "ssToolBars"};
    forms::Panel SSPanelTop{*this, "SSPanelTop"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 2 prefecture, 3 city
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};        // 0 city name, 1 point tool folder
    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};        // 0 address
    forms::ControlArray<forms::NumberBox> ImNumber2{*this, "ImNumber2"};  // 0 latitude, 1 longitude
    forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};         // 0 sort order
    forms::Button cmdCalc{*this, "cmdCalc"};
    forms::ControlArray<forms::Button> CSCmdTool{*this, "CSCmdTool"};     // 0 位置取得, 1 座標移動
    forms::Splitter SSSplitterMain{*this, "SSSplitterMain"};
    forms::Panel SSPanel1{*this, "SSPanel1"};
    forms::ComboBox Combo3{*this, "Combo3"};
    forms::ControlArray<forms::ComboBox> Combo2{*this, "Combo2"};         // 0 radius
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};            // 0 移動手段, 1 優先経路, 2 施設
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};   // 0-5
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};         // 0-10
    forms::ControlArray<forms::Button> cmdFolder{*this, "cmdFolder"};
    forms::Label lblErrMsg{*this, "lblErrMsg"};
    forms::Panel PanelResult{*this, "PanelResult"};
    browser::WebView WebKokudo{*this, "WebKokudo"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::ListBox List1{*this, "List1"};

    frmPointMap1();
    ~frmPointMap1() override;

    // ---- opening and results
    // Modes: 0 from a card or sheet, 1 on its own (subject boxes editable, no 評価書へ代入),
    // 2 as 0 with the kind list open. True when the user took a row with "評価書へ代入".
    bool ShowNearestSearch(const std::string& kind, double prefectureCode, double cityCode, const std::string& address,
                           double latitude, double longitude, int mode);
    // Everything ShowNearestSearch does before it shows the window.
    void PrepareSearch(const std::string& kind, double prefectureCode, double cityCode, const std::string& address,
                       double latitude, double longitude, int mode);
    double SelectRow();
    std::string SelectName();
    std::string SelectName2();
    std::string SelectRosen();
    double SelectDKyori();
    double SelectCKyori();
    std::string KenName();
    std::string SikuName();
    const std::string& kind() const { return kind_; }
    int mode() const { return mode_; }

    // ---- distances and geocoding
    static double GetDistance(double x1, double y1, double x2, double y2);
    static double GetDistanceSim(double x1, double y1, double x2, double y2);
    bool GetIdoKeido(const std::string& address, std::string& latitude, std::string& longitude, std::string& status);
    // "位置取得": the subject's position from its prefecture, city and address.
    void FetchPointLatLon();
    // "座標移動": the position picked on the capture window, then a search.
    void PickPosition();

    // ---- kind and settings
    void SetupForKind();
    void ApplyKindDefaults();
    void SetKindDefaults() { ApplyKindDefaults(); }
    void ReadWindowSettings();
    void ReadLastInputs();
    void SaveSearchSettings();
    void SaveWindowSettings() { SaveSearchSettings(); }
    void RefillRadiusList();
    static std::string CapWalkRadius(const std::string& text, bool walking) {
        return mduPointMap::CapWalkRadius(text, walking);
    }
    void ShowInputError();
    std::string SettingsPath() const;
    std::string GetZoomLevel();

    // ---- search
    bool RunSearch();
    bool ValidateSearch();
    bool SearchLocalPoints();
    bool SearchMasterInBox() { return SearchLocalPoints(); }
    bool ListLocalPointsOfCity();
    bool LoadMasterByCity() { return ListLocalPointsOfCity(); }
    void SearchStationsOnline();
    void SearchBusStopsOnline();
    void SearchFacilitiesOnline();
    std::string BuildSearchQuery(int facilityIndex);
    std::string BuildNearestQuery(int facilityIndex) { return BuildSearchQuery(facilityIndex); }
    // mode -1 (or forMap): the route map; otherwise the distance service's address.
    std::string BuildRouteUrl(int row, int mode);
    static std::string GetKindQuerySuffix(int index) { return mduPointMap::KindQuerySuffix(index); }
    void SplitAddressCodes(std::string& address, double& prefectureCode, double& cityCode);
    void AddressToAreaCodes(std::string& address, double& prefectureCode, double& cityCode) {
        SplitAddressCodes(address, prefectureCode, cityCode);
    }
    void ComputeRowDistances(int row);
    void SortResults();
    void HighlightRow(int oldRow, int newRow);
    void ShowRouteForRow(int row);
    void ShowBlankPage(const std::string& message);
    void TakeResult(int row);
    void CloseWithoutResult();
    void OpenDirections(int row);
    void StartPointTool(int row);
    bool PointToolConfigured() const;
    mduPointMap::SearchSettings searchSettings();

    // ---- own points
    std::string GetPointDatabasePath();
    std::string GetMasterPath() { return GetPointDatabasePath(); }
    bool PointExistsInRegister(double excludedCode);
    bool MasterHasDuplicate(double code) { return PointExistsInRegister(code); }
    int FindResultRow(const std::string& category, const std::string& name, const std::string& name2, int skippedRow);
    std::string DuplicatePointMessage();
    std::string DuplicateMessage() { return DuplicatePointMessage(); }
    double NextPointCode();
    double NewPointCode() { return NextPointCode(); }
    void CopyEditorToRow(int row);
    bool DeletePointRecord(double code);
    bool DeleteSelectedPoint();
    bool DeletePoint() { return DeleteSelectedPoint(); }
    void EditResultRow(int row);
    void EditPoint(int row) { EditResultRow(row); }
    void AddPoint();
    bool SaveLocalPoint(int row);
    bool SaveMasterPoint(int row) { return SaveLocalPoint(row); }
    static bool CreatePointDatabase(const std::string& path) { return mduPointMap::CreatePointDatabase(path); }
    static bool CreateMasterDatabase(const std::string& path) { return CreatePointDatabase(path); }
    // The point editor of the add and change dialogues (while one runs).
    FrmPointMap_Z* editor() const { return editor_; }

    // ---- commands
    void fssToolBarsToolClick(const std::string& id);
    bool searching() const { return searching_; }
    // The geocoder of the subject's position (tests give it a local service and a short pause).
    MduMap::Geocoder& geocoder();

    // The grid's columns.
    enum Col {
        kColItem = 1, kColTake = 2, kColChange = 3, kColCode = 4, kColLine = 5, kColName = 6, kColName2 = 7,
        kColAddress = 8, kColRoad = 9, kColStraight = 10, kColLat = 11, kColLon = 12, kColPref = 13, kColCity = 14,
        kColOwn = 15, kColGoogle = 16, kColTool = 17
    };
    std::string cell(int row, int col) const;
    double number(int row, int col) const;
    void setCell(int row, int col, const std::string& text);
    void setNumber(int row, int col, double value);

private:
    void buildGrid();
    void buildSettingsPanel();
    void layoutWindow();
    void onKindChosen();
    void onTravelChosen(bool walking);
    void onRadiusChanged();
    void onGridButton(int col, int row);
    void onRowChange(int newRow);
    void onPageLoaded(const std::string& file);
    void onFirstActivate();
    void subjectChanged();
    void mergeRecords(const std::vector<mduPointMap::PointRecord>& records, bool station, bool interchange);
    bool searchOnline(int lookup, int facilityIndex, bool station, bool interchange);
    void putLocalPoints(const std::vector<mduPointMap::LocalPoint>& points, bool normalised);
    void rowToEditor(int row, FrmPointMap_Z& editor);
    void geocodeSubject();
    void showPicker(int owner);
    void pickerChosen();
    int activeRow() const;
    void applyRouteView();
    bool walking() const;
    double radiusValue() const;
    void appendRow();
    bool isFacilityKind() const;

    std::string kind_ = "駅";
    int mode_ = 0;
    bool result_ = false;
    bool activated_ = false;
    bool mapShown_ = false;
    std::string zoom_ = "12";
    int listOwner_ = -1;
    double markerLat_ = 0, markerLon_ = 0;
    bool settingUp_ = false;
    bool searching_ = false;
    int highlighted_ = 0;
    FrmPointMap_Z* editor_ = nullptr;
    std::unique_ptr<MduMap::Geocoder> geocoder_;
    // What the route pane should show: a route (lat/lon of both ends) or a message.
    struct RouteView {
        bool route = false;
        double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
        std::string start, goal, message;
    } view_;
};

}  // namespace maps::ui
