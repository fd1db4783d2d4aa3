// The map capture windows ("位置表示"): one point on the capture page (Map/index_capture.html), its
// marker dragged to correct the position, the visible map saved as the case's location map
// (Tmp_位置図.bmp) or plot map (Tmp_地形図.bmp) at one of six scales. Three windows of one design:
//
//   FrmMapCapture   rental cases (ID_地図表示), development cases, and the nearest search's point
//   FrmMapCaptureL  rental cases (ID_賃貸(大)地図表示): a taller map
//   FrmMapCaptureS  transaction cases of the three land kinds: a narrow map
//
// The caller reads the public results after the modal window closed:
//
//   FrmMapCapture& w = FrmMapCapture::open("FrmMapCaptureS");
//   w.Disp(drawingWindow, "東京", 12, "SO_T01.MDB", "主テーブル", "文字テーブル", "実数テーブル");
//   if (w.pu_zu1 == 1) ... Tmp_位置図.bmp at the scale w.pu_zoom1
//
// A position found by geocoding or set by a drag is stored in a transaction case at once
// (SO_T01 62/63, SO_T02 69/70, SO_T03 58/59) where its card holds those value records (a case
// without them keeps none); rental and development cases and the search point get it through
// pu_lat / pu_lon only.
#pragma once

#include <memory>
#include <string>

#include "platform/browser/web_view.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace MduMap {
class Geocoder;
}

namespace maps::ui {

// The point the nearest search hands over when it opens the capture window: its address, position
// and codes (the search window's boxes).
struct CaptureSearchPoint {
    std::string address;
    double latitude = 0, longitude = 0;
    double prefectureCode = 0, cityCode = 0;
};

class FrmMapCapture : public forms::Form {
public:
    enum class Kind { Base, Large, Small };

    forms::Toolbar ssToolBars{*this, "ssToolBars"};
    forms::Panel SSPanelTop{*this, "SSPanelTop"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    forms::Label LabelCuority{*this, "LabelCuority"};
    forms::ControlArray<forms::Label> lblZuMessage{*this, "lblZuMessage"};
    forms::Label lblMessage{*this, "lblMessage"};
    forms::Panel SSPanelScale{*this, "SSPanelScale"};
    forms::ControlArray<forms::Button> Command2{*this, "Command2"};
    forms::Splitter SSSplitterMain{*this, "SSSplitterMain"};
    forms::Panel PanelList{*this, "PanelList"};
    forms::Grid SpdList{*this, "SpdList"};
    forms::Panel SSPanel1{*this, "SSPanel1"};
    forms::Grid SpdProp{*this, "SpdProp"};
    forms::Panel SSPanel_Map{*this, "SSPanel_Map"};
    forms::Button CmdLeftUp{*this, "CmdLeftUp"};
    forms::Button CmdUp{*this, "CmdUp"};
    forms::Button CmdRightUp{*this, "CmdRightUp"};
    forms::Button CmdLeft{*this, "CmdLeft"};
    browser::WebView WebKokudo{*this, "WebKokudo"};
    forms::Button CmdRight{*this, "CmdRight"};
    forms::Button CmdLeftDown{*this, "CmdLeftDown"};
    forms::Button CmdDown{*this, "CmdDown"};
    forms::Button CmdRightDown{*this, "CmdRightDown"};
    forms::Picture Picture1{*this, "Picture1"};
    forms::Timer Timer2{*this, "Timer2"};

    // The results (all 0 after the set-up).
    double pu_lat = 0;
    double pu_lon = 0;
    int pu_zu1 = 0;
    int pu_zu2 = 0;
    double pu_zoom1 = 0;
    double pu_zoom2 = 0;
    // Set by the nearest search before Disp.
    CaptureSearchPoint searchPoint;

    FrmMapCapture(const std::string& windowName, Kind kind);
    ~FrmMapCapture() override;
    // The window of that name ("FrmMapCapture", "FrmMapCaptureL", "FrmMapCaptureS"), loaded.
    static FrmMapCapture& open(const std::string& windowName);
    Kind kind() const { return kind_; }

    // ---- entry
    void Disp(forms::Form& caller, const std::string& kanri1, double kanri2, const std::string& fid,
              const std::string& fnm1, const std::string& fnm2, const std::string& fnm3, int lnJireiFlg = 0,
              bool modal = true);
    bool ResetWindow();
    bool Prepare(forms::Form& caller);
    bool SetupWindow(forms::Form& caller) { return Prepare(caller); }

    // ---- page and draw cycle
    bool fDocumentComplete(const std::string& file);
    bool fTimerTimer();
    void ResizeMap();
    bool fAddressToLatLon();
    bool fCreateXml(const std::string& layer, const std::string& icon, std::string& scriptFile);
    bool fSaveXml() { return true; }
    bool fPrint();
    bool fdisplayZoom(long lngZoom);
    bool fdisplayZoom(browser::WebView& objWin, long lngZoom) { return &objWin == &WebKokudo && fdisplayZoom(lngZoom); }

    // ---- marker answers and the case position
    bool ScanSelectMarker();
    bool ScanMoveMarker();
    bool ApplyMarkerAnswer(const std::string& kind);
    bool ApplyPageAnswer(const std::string& kind) { return ApplyMarkerAnswer(kind); }
    // Stores the row's position in the transaction case (row < 1: the active row).
    void WritePositionToCase(int row);
    void SaveRowPosition(int row) { WritePositionToCase(row); }
    bool DrawDistanceLines();

    // ---- capture
    // "ID_位置図Capture" or "ID_地形図Capture": the map as a bitmap in the valuation file's folder.
    bool fCapture(const std::string& strShurui);
    bool fCapture(browser::WebView& objWebBrowser, const std::string& strShurui) {
        return &objWebBrowser == &WebKokudo && fCapture(strShurui);
    }
    // Turns a picture file grey in place.
    static void fGrayScale(const std::string& path);
    // The picture sizes (pixels) a capture of that kind writes, from the browser's size on screen.
    void CaptureSize(const std::string& strShurui, int& width, int& height) const;
    // The size (pixels) the page's map area takes for a capture of that kind, from the map panel's
    // size on screen; false where the window leaves the map as it is.
    bool MapAreaSize(const std::string& strShurui, int& width, int& height) const;

    // ---- the list and the pane
    bool LoadPointList();
    bool LoadList() { return LoadPointList(); }
    bool LoadCaseRow(const std::string& kanri1, const std::string& kanri2);
    bool LoadNearestRow();
    bool LoadSearchPoint() { return LoadNearestRow(); }
    void Jirei_SelectMark() {}
    bool ShowRowProperties(int row);
    bool BuildNearestPane();
    bool SetupNearestSearchPane() { return BuildNearestPane(); }
    bool BuildPublicPointPane() { return false; }
    bool ShowHideMarker(int row, int col, bool state);
    bool SetLabelItem(int row, int col);
    void MarkListCase(const std::string& mark, int row);
    void LayoutWindow();
    bool FitPropertyPane();
    bool SaveWindowPlace();
    bool SaveWindowState() { return SaveWindowPlace(); }

    // ---- commands
    bool fssToolBarsToolClick(const std::string& id);
    void Command1_Click(int index);
    void Command2_Click(int index);
    void OpenWebMapSearch(const std::string& position, const std::string& address);
    void OpenGoogleMap(const std::string& position, const std::string& address) { OpenWebMapSearch(position, address); }

    // ---- small operations (the map window's)
    static std::string JoinCaseLabel(const std::string& name, const std::string& number1, const std::string& number2);
    static std::string GetLayerXmlPath(const std::string& folder, const std::string& mainKey, const std::string& layer);
    std::string GetGridText(forms::Grid& grid, int row, int col);
    bool SetGridText(forms::Grid& grid, int row, int col, const std::string& value);
    bool SetListCellForeColor(forms::Grid& grid, int row, int col, long color);
    bool SetListCellBackColor(forms::Grid& grid, int row, int col, long color);
    // The capture windows have no selection dialog to mark: nothing to do.
    bool MarkSelectionGridCase(const std::string&, const std::string&, const std::string&) { return true; }
    static std::string BlankIfZero(const std::string& value);
    static std::string fStringCurrencyFormat(const std::string& strVal);
    // The capture windows' own settings file of the pane's label items (their rows are numbered
    // apart from the map window's).
    static std::string MapIniPath();
    static std::string ReadMapIni(const std::string& section, const std::string& key);
    static void WriteMapIni(const std::string& section, const std::string& key, const std::string& value);
    static std::string ReadIniValue(const std::string& section, const std::string& key) { return ReadMapIni(section, key); }
    static void WriteIniValue(const std::string& section, const std::string& key, const std::string& value) {
        WriteMapIni(section, key, value);
    }

    // ---- state (read by tests)
    const std::string& callerName() const { return callerName_; }
    const std::string& Kanri1() const { return kanri1_; }
    double Kanri2() const { return kanri2_; }
    double currentScale() const { return scale_; }
    bool busy() const { return busy_; }
    // The geocoder of the draw cycle (tests give it a local service and a short pause).
    MduMap::Geocoder& geocoder();

private:
    void buildTools();
    bool zoomTo(int level, double scale);
    void onPageLoaded(const std::string& file);
    void pump();
    std::string valuationFolder() const;
    std::string captureFile(const std::string& strShurui) const;

    Kind kind_;
    forms::FormRef caller_;  // the window outlives its callers: one that closes lets go
    std::string callerName_;
    std::string kanri1_;
    double kanri2_ = 0;
    std::string fid_, fnm1_, fnm2_, fnm3_;
    int lnJireiFlg_ = 0;
    bool busy_ = false;
    bool firstLoad_ = false;
    double scale_ = 7000;
    std::string panDirection_;
    // The size of the capture surface (pixels): the plot map of the narrow window keeps it.
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    std::unique_ptr<MduMap::Geocoder> geocoder_;
};

}  // namespace maps::ui
