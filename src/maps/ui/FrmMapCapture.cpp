// FrmMapCapture: the three capture windows, their set-up, page events, commands and captures.
#include "maps/ui/FrmMapCapture.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "core/grid/kelmar_controls.h"
#include "maps/coordinates.h"
#include "maps/geocode.h"
#include "maps/map_page.h"
#include "maps/ui/map_print.h"
#include "maps/map_settings.h"
#include "maps/map_tiles.h"
#include "maps/map_windows.h"
#include "maps/point_map.h"
#include "maps/scanner_settings.h"
#include "maps/ui/FrmMapDisp.h"
#include "platform/dao/val.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/imaging/image.h"
#include "platform/text/decimal_text.h"

namespace maps::ui {

namespace {

// The six scales: zoom level, tool and the scale denominator recorded with a capture.
struct CaptureLevel {
    // Toolbar id of the level. buildTools registers the toggle under it and fssToolBarsToolClick
    // compares incoming commands with it, so both follow this table.
    const char* tool;
    // Shared by the toolbar toggle and the matching Command2 button.
    const char* caption;
    int zoom;
    // Kept in scale_ by zoomTo and handed to the caller through pu_zoom1 or pu_zoom2 after a
    // capture.
    double scale;
};
// The order matters: Command2[n] uses row n-1, so Command2[2] sets zoom 16 and scale 7000. That
// second row is also the opening view, and its denominator must agree with the 7000 that Prepare
// puts in scale_.
const CaptureLevel kCaptureLevels[] = {{"ID_ﾚﾍﾞﾙ１", "約1/1700 相当", 18, 1700},   {"ID_ﾚﾍﾞﾙ２", "約1/7000 相当", 16, 7000},
                                       {"ID_ﾚﾍﾞﾙ３", "約1/14000 相当", 15, 14000}, {"ID_ﾚﾍﾞﾙ４", "約1/55000 相当", 13, 55000},
                                       {"ID_ﾚﾍﾞﾙ５", "約1/10万 相当", 12, 100000}, {"ID_ﾚﾍﾞﾙ６", "約1/20万 相当", 11, 200000}};

// Design sizes in twips (the browser, the map panel and the capture surface of each window): the
// window opens at them; a capture works from the sizes the browser and its panel have on screen
// (these until they are shown), and the narrow window's first plot map from its design surface.
struct CaptureDesign {
    int browserWidth, browserHeight;
    int panelWidth, panelHeight;
    int surfaceWidth, surfaceHeight;
    int windowWidth, windowHeight;
};
// The sizes are statics, so the returned reference stays valid for the run. A kind other than
// Large or Small gets the base sizes.
const CaptureDesign& captureDesign(FrmMapCapture::Kind k) {
    static const CaptureDesign base{10005, 6000, 9090, 6405, 3000, 6000, 16500, 9900};
    static const CaptureDesign large{9500, 11280, 9792, 11085, 3000, 6000, 16500, 13800};
    static const CaptureDesign small{3770, 6660, 5100, 7600, 3000, 5000, 12600, 10500};
    return k == FrmMapCapture::Kind::Large ? large : k == FrmMapCapture::Kind::Small ? small : base;
}
constexpr int kTwipsPerPixel = 15;
// Rounds to the nearest pixel by adding half a pixel (7 twips) before the integer division: 8595
// twips give 8602 / 15 = 573. Zero and negative sizes, as left when a margin exceeds a small
// browser, become 0.
int capturePixels(int twips) { return twips <= 0 ? 0 : (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

// Re-entry guard for the window's events. The first guard sets the flag and owns it; a guard made
// while the flag is set reports entered() as false and leaves the flag alone when it goes. It is
// needed because pump() runs waiting events in the middle of a command, and because changing the
// grids from code can raise their events.
class CaptureBusy {
public:
    // owner_ is taken from the old value of the flag before the body sets it. Setting the flag
    // first would leave every guard without ownership.
    explicit CaptureBusy(bool& flag) : flag_(flag), owner_(!flag) { flag_ = true; }
    ~CaptureBusy() {
        if (owner_) flag_ = false;
    }
    bool entered() const { return owner_; }

private:
    bool& flag_;
    bool owner_;
};

// Each name serves twice: as the layer's name in the page and, with "ID_" in front, as its toolbar
// id.
const char* const kCaptureLayers[] = {"対象地", "公示地", "基準地", "取引事例", "賃貸事例"};

}  // namespace

// Keeps one window per name for the whole run. w is a reference to the map's slot, so storing the
// new window in it also registers it. A name other than the L and S ones gets a base window.
FrmMapCapture& FrmMapCapture::open(const std::string& windowName) {
    static std::map<std::string, FrmMapCapture*> windows;
    FrmMapCapture*& w = windows[windowName];
    if (!w) {
        const Kind k = windowName == "FrmMapCaptureL" ? Kind::Large
                       : windowName == "FrmMapCaptureS" ? Kind::Small
                                                          : Kind::Base;
        w = new FrmMapCapture(k == Kind::Base ? "FrmMapCapture" : windowName, k);  // lives for the run
    }
    // The "戻る" command unloads the window but the object stays, so a later opening has to load it
    // again.
    if (!w->isLoaded()) w->Load();
    return *w;
}

// Builds the controls, connects the events and lays out the window once. What differs from one
// opening to the next is set in ResetWindow and Prepare.
FrmMapCapture::FrmMapCapture(const std::string& windowName, Kind kind) : Form(windowName, "位置表示"), kind_(kind) {
    const CaptureDesign& d = captureDesign(kind_);
    setSize(d.windowWidth, d.windowHeight);
    buildTools();

    Command1.add(0).setCaption("位置図ｷｬﾌﾟﾁｬｰ");
    Command1.add(1).setCaption("地形図ｷｬﾌﾟﾁｬｰ");
    Command1.onClick([this](int i) { Command1_Click(i); });
    LabelCuority.setCaption("クオリティー設定：");
    lblZuMessage.add(0);
    lblZuMessage.add(1);
    // Index 0 moves to the selected place; 1 to 6 are the scales, one above their index in
    // kCaptureLevels. Command2_Click depends on this offset.
    Command2.add(0).setCaption("選択地に移動");
    for (int i = 0; i < 6; ++i) Command2.add(i + 1).setCaption(kCaptureLevels[i].caption);
    Command2.onClick([this](int i) { Command2_Click(i); });

    const std::pair<forms::Button*, const char*> pans[] = {
        {&CmdLeftUp, "左上"}, {&CmdUp, "上"}, {&CmdRightUp, "右上"}, {&CmdLeft, "左"},
        {&CmdRight, "右"}, {&CmdLeftDown, "左下"}, {&CmdDown, "下"}, {&CmdRightDown, "右下"}};
    // Holding a pan button moves the map repeatedly: mouse down stores the direction and starts
    // Timer2, each tick moves one step, and mouse up stops it. The direction text goes to SetMove
    // unchanged, so these strings are part of that call's contract.
    for (const auto& [button, direction] : pans) {
        // Copied into a string of its own because the handler outlives the loop and captures it by
        // value.
        const std::string dir = direction;
        button->setCaption(dir == "上" ? "▲" : dir == "下" ? "▼" : dir == "左" ? "◀" : dir == "右" ? "▶" : "");
        button->setSize(300, 300);
        button->onMouseDown = [this, dir](int, int, int, int) {
            panDirection_ = dir;
            Timer2.setEnabled(true);
        };
        button->onMouseUp = [this](int, int, int, int) { Timer2.setEnabled(false); };
    }
    Timer2.setInterval(100);
    Timer2.setEnabled(false);
    Timer2.onTimer = [this] {
        // The timer can tick before a page is there or before a direction was chosen; both cases
        // are passed over.
        if (!panDirection_.empty() && WebKokudo.isLoaded()) MduMap::SetMove(WebKokudo, panDirection_);
    };
    Picture1.setVisible(false);
    Picture1.setSize(d.surfaceWidth, d.surfaceHeight);
    // Starting surface in pixels, e.g. 3000 twips are 200. The narrow window's plot map takes its
    // size from these two fields.
    surfaceWidth_ = capturePixels(d.surfaceWidth);
    surfaceHeight_ = capturePixels(d.surfaceHeight);

    // The list carries the map list's columns (one row); column 3 is hidden.
    SpdList.setMaxCols(74);
    SpdList.setMaxRows(0);
    // Shown: the tick, the layer, the case's numbers, its area and address, its position.
    static const std::pair<int, const char*> kHeads[] = {{1, "表示"}, {2, "区分"}, {3, "採用"}, {4, "市区町村ｺｰﾄﾞ"},
                                                        {5, "番号１"}, {6, "番号２"}, {7, "番号３"}, {9, "県名"},
                                                        {10, "市区町村名"}, {11, "所在及び地番"}, {12, "住居表示"},
                                                        {24, "緯度"}, {25, "経度"}, {26, "緯度"}, {27, "経度"},
                                                        {64, "事例番号"}};
    for (const auto& [c, h] : kHeads) SpdList.SetText(c, 0, h);
    // Hidden columns still carry data: 12 holds the address part used by the Google command, and
    // 24 and 25 hold the position in degrees, minutes and seconds beside the decimal 26 and 27.
    // Hiding a column must not be taken as leave to drop it.
    for (int c = 1; c <= 74; ++c) {
        const bool shown = c == 1 || c == 2 || c == 5 || c == 6 || c == 9 || c == 10 || c == 11 || c == 26 || c == 27;
        SpdList.setColHiddenAt(c, !shown);
        SpdList.setColWidth(c, c == 1 ? 4 : c == 11 ? 28 : c == 26 || c == 27 ? 12 : 8);
    }
    SpdList.setSize(0, 1100);
    SpdList.setCol(1);
    // Row -1 addresses the whole column, so rows added later also get the check box.
    SpdList.setRow(-1);
    SpdList.setCellType(forms::CellTypeCheckBox);
    SpdList.setCol(2);
    SpdList.setCol2(74);
    SpdList.setRow(-1);
    // Locks columns 2 to 74 as one block, which leaves the tick in column 1 as the cell the user
    // can change. Block mode is switched off again afterwards so that later setCol and setRow
    // calls address single cells.
    SpdList.setBlockMode(true);
    SpdList.setLock(true);
    SpdList.setBlockMode(false);
    SpdProp.setMaxCols(4);
    SpdProp.setMaxRows(0);
    SpdProp.setDisplayColHeaders(false);
    SpdProp.setVisible(false);

    // The tick shows or hides the marker of its row. Ticks set by code while a command runs find
    // the guard taken and do nothing.
    SpdList.onButtonClicked = [this](int col, int row, bool) {
        CaptureBusy g(busy_);
        if (g.entered()) ShowHideMarker(row, col, SpdList.GetText(col, row) == "1");
    };
    SpdList.onLeaveCell = [this](int, int, int, int newRow, bool&) {
        CaptureBusy g(busy_);
        if (!g.entered()) return;
        // The map follows the newly entered row, but not onto a heading row and not when either
        // coordinate is 0 or blank, since 0 stands for no position.
        if (ShowRowProperties(newRow) && newRow > 0 && dao::vbVal(GetGridText(SpdList, newRow, 26)) != 0 &&
            dao::vbVal(GetGridText(SpdList, newRow, 27)) != 0)
            MduMap::SetMapCenter(WebKokudo, GetGridText(SpdList, newRow, 26), GetGridText(SpdList, newRow, 27));
    };
    SpdProp.onButtonClicked = [this](int col, int row, bool) {
        CaptureBusy g(busy_);
        // The grid reports column then row, while SetLabelItem takes row then column.
        if (g.entered()) SetLabelItem(row, col);
    };
    // No guard here: onPageLoaded takes it itself, and a second one around the call would make
    // that one find the flag set and return.
    WebKokudo.onDocumentComplete = [this](const std::string& file) { onPageLoaded(file); };
    // The page cannot call the window directly; it leaves marker events behind, and the click and
    // mouse-up handlers collect them.
    WebKokudo.onDocumentClick = [this] {
        CaptureBusy g(busy_);
        if (g.entered()) ScanSelectMarker();
    };
    WebKokudo.onDocumentMouseUp = [this] {
        CaptureBusy g(busy_);
        if (g.entered()) ScanMoveMarker();
    };
    // One command at a time: a command arriving through pump() while another is running is
    // dropped, not queued.
    ssToolBars.onCommand = [this](const std::string& id) {
        CaptureBusy g(busy_);
        if (!g.entered()) return;
        forms::BusyPointer wait(*this);
        fssToolBarsToolClick(id);
    };
    onQueryUnload = [this](bool&, int) {
        CaptureBusy g(busy_);
        // When "戻る" closes the window, the command still holds the guard and has saved the place
        // itself, so an unload query during it does not save a second time.
        if (g.entered()) SaveWindowPlace();
    };
    onResize = [this] { LayoutWindow(); };

    // Wraps a control as a plain layout item, so the corner and side buttons keep their size while
    // the neighbour passed to grow takes the rest.
    auto at = [](forms::Control& c) {
        forms::LayoutItem i;
        i.control = &c;
        return i;
    };
    row({&ssToolBars});
    row({&Command1[0], &Command1[1], &LabelCuority, &lblMessage, forms::stretch()}, &SSPanelTop);
    row({&lblZuMessage[0], forms::stretch()}, &SSPanelTop);
    row({&lblZuMessage[1], forms::stretch()}, &SSPanelTop);
    row({&SSPanelTop});
    row({&Command2[0], &Command2[1], &Command2[2], &Command2[3], &Command2[4], &Command2[5], &Command2[6],
         forms::stretch()},
        &SSPanelScale);
    row({&SSPanelScale});
    row(std::vector<forms::LayoutItem>{forms::grow(SpdList)}, &PanelList);
    row(std::vector<forms::LayoutItem>{forms::grow(SpdProp)}, &SSPanel1, true);
    row(std::vector<forms::LayoutItem>{forms::grow(SSPanel1)}, &PanelList, true);
    // The next three rows form a ring of eight pan buttons around the browser.
    row(std::vector<forms::LayoutItem>{at(CmdLeftUp), forms::grow(CmdUp), at(CmdRightUp)}, &SSPanel_Map);
    row(std::vector<forms::LayoutItem>{at(CmdLeft), forms::grow(WebKokudo), at(CmdRight)}, &SSPanel_Map, true);
    row(std::vector<forms::LayoutItem>{at(CmdLeftDown), forms::grow(CmdDown), at(CmdRightDown)}, &SSPanel_Map);
    // The list and its pane beside the map, the map at least as wide as its design (the user moves
    // the bar between them).
    SSSplitterMain.addPane(PanelList, kind_ == Kind::Small ? 9000 : 6500);
    // The second pane holds the map; its design width is the same figure MapAreaSize falls back on
    // while the panel is not shown.
    SSSplitterMain.addPane(SSPanel_Map, d.panelWidth);
    row(std::vector<forms::LayoutItem>{forms::grow(SSSplitterMain)}, nullptr, true);
}

FrmMapCapture::~FrmMapCapture() = default;

// Tools are registered before the menus and bands that refer to them by id. An id works only if
// fssToolBarsToolClick knows it; an unknown one is accepted and does nothing.
void FrmMapCapture::buildTools() {
    auto& t = ssToolBars;
    t.addTool("ID_戻る", "戻る");
    t.addTool("ID_Earth", "GoogleEarth表示");
    t.addTool("ID_Google", "Google表示");
    t.addTool("ID_設定", "Map設定");
    t.addTool("ID_再表示", "再表示");
    t.addTool("ID_印刷", "印刷");
    t.addMenu("ID_ファイル", "ファイル(&F)", {"ID_Earth", "", "ID_戻る"});
    for (const CaptureLevel& l : kCaptureLevels) t.addToggle(l.tool, l.caption);
    t.addMenu("ID_縮尺", "縮尺(&S)", {"ID_ﾚﾍﾞﾙ１", "ID_ﾚﾍﾞﾙ２", "ID_ﾚﾍﾞﾙ３"});
    t.addToggle("ID_地名検索パネル", "地名検索パネル");
    t.addToggle("ID_作図パネル", "作図パネル");
    t.addMenu("ID_表示", "表示(&D)", {"ID_地名検索パネル", "ID_作図パネル"});
    t.addToggle("ID_ポイント移動", "ポイント移動");
    t.addToggle("ID_選択地に移動", "選択地に移動");
    for (const char* layer : kCaptureLayers) t.addToggle(std::string("ID_") + layer, layer);
    // style + 3 skips the three bytes of "ID_", so "ID_白地図" gets the caption "白地図".
    for (const char* style : {"ID_標準地図", "ID_彩色地図", "ID_モノトーン地図", "ID_白地図"}) t.addToggle(style, style + 3);
    t.addTool("ID_位置図Capture", "位置図ｷｬﾌﾟﾁｬｰ");
    t.addTool("ID_地形図Capture", "地形図ｷｬﾌﾟﾁｬｰ");
    t.addBand("menu", {"ID_ファイル", "ID_縮尺", "ID_表示"}, true);
    if (kind_ == Kind::Large)
        t.addBand("ToolBar1", {"ID_戻る", "ID_ポイント移動", "ID_選択地に移動"});
    else
        t.addBand("ToolBar1", {"ID_戻る", "", "ID_ポイント移動", "", "ID_選択地に移動"});
    t.addBand("ﾚｲﾔ", {"ID_対象地", "ID_公示地", "ID_基準地", "", "ID_取引事例"});
    t.addBand("ｷｬﾌﾟﾁｬｰ", {"ID_位置図Capture", "ID_地形図Capture"});
    // Google Earth and the page's panels have no counterpart in these windows.
    for (const char* id : {"ID_Earth", "ID_地名検索パネル", "ID_作図パネル"}) t.setToolEnabled(id, false);
}

MduMap::Geocoder& FrmMapCapture::geocoder() {
    // Created on first use and then kept, so later look-ups in this window share one geocoder.
    if (!geocoder_) geocoder_ = std::make_unique<MduMap::Geocoder>();
    return *geocoder_;
}

// The file name is fixed, so all three kinds of window read and write the same settings.
std::string FrmMapCapture::MapIniPath() { return FrmMapDisp::MapFolder() + "/FrmMapCapture.ini"; }
std::string FrmMapCapture::ReadMapIni(const std::string& section, const std::string& key) {
    return QvGlobal::ReadIni(section, key, MapIniPath());
}
void FrmMapCapture::WriteMapIni(const std::string& section, const std::string& key, const std::string& value) {
    QvGlobal::WriteIni(section, key, MapIniPath(), value);
}

std::string FrmMapCapture::valuationFolder() const {
    char buf[16];
    // At least four digits: file 37 gives "0037", while 12345 stays "12345". The folder name must
    // match this padding.
    std::snprintf(buf, sizeof buf, "%04d", core::openFile().CurrentFileNumber);
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + buf;
}

// Runs waiting events, so handlers can be entered from inside the caller. Code that calls this
// relies on busy_ to keep them out.
void FrmMapCapture::pump() { forms::DoEvents(); }

// ------------------------------------------------------------------ entry

void FrmMapCapture::Disp(forms::Form& caller, const std::string& kanri1, double kanri2, const std::string& fid,
                         const std::string& fnm1, const std::string& fnm2, const std::string& fnm3, int lnJireiFlg,
                         bool modal) {
    kanri1_ = kanri1;
    kanri2_ = kanri2;
    fid_ = fid;
    fnm1_ = fnm1;
    fnm2_ = fnm2;
    fnm3_ = fnm3;
    lnJireiFlg_ = lnJireiFlg;
    // Rows of the previous opening go first, because Prepare may stop early and the window is
    // shown all the same.
    ResetWindow();
    Prepare(caller);  // a failed set-up still opens the window, without a page
    Show(modal);
}

bool FrmMapCapture::ResetWindow() {
    SpdList.setMaxRows(0);
    SpdProp.setMaxRows(0);
    SpdProp.setVisible(false);
    lblMessage.setCaption("");
    return true;
}

// Readies the window for one opening. The order counts: results and state are reset, the list is
// filled, and the page is opened last, since its set-up works on the list's rows. False means the
// window opens without a page.
bool FrmMapCapture::Prepare(forms::Form& caller) {
    // The results of an earlier opening are never reported again.
    pu_lat = pu_lon = 0;
    pu_zu1 = pu_zu2 = 0;
    pu_zoom1 = pu_zoom2 = 0;
    lblZuMessage[0].setCaption("");
    lblZuMessage[1].setCaption("");
    // Held until Prepare returns, so grid events raised while the list is filled are ignored.
    // entered() is not asked, because the preparation has to run either way.
    CaptureBusy g(busy_);
    // Makes the first successful page load choose the opening centre and scale.
    firstLoad_ = true;
    panDirection_.clear();
    // Matches "ID_ﾚﾍﾞﾙ２", the level onPageLoaded sets, so a capture made without changing the
    // scale reports 7000.
    scale_ = 7000;
    // Each opening starts from the design surface (a plot map of the narrow window keeps it).
    surfaceWidth_ = capturePixels(captureDesign(kind_).surfaceWidth);
    surfaceHeight_ = capturePixels(captureDesign(kind_).surfaceHeight);
    // The defaults are written only when the file does not exist, so choices saved earlier are
    // kept.
    if (!QvGlobal::FileExists(MapIniPath())) {
        QvGlobal::CreateFolderPath(FrmMapDisp::MapFolder());
        for (const char* k : {"002", "003", "016"}) WriteMapIni("対象地", k, "1");
        for (const char* k : {"002", "003", "017"}) WriteMapIni("取引事例", k, "1");
    }
    const std::string pagePath = FrmMapDisp::MapFolder() + "/index_capture.html";
    caller_ = &caller;
    // The caller's name decides what is drawn: "KAN_MAP" gets the 取引事例 layer, and "frmPointMap1"
    // gets 最寄検索 in the base window.
    callerName_ = caller.name();
    if (!QvGlobal::FileExists(pagePath)) {
        forms::MsgBox(QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "Map/index_capture.html" + "が存在しません！",
                      forms::vbExclamation);
        return false;
    }
    // A search point has nothing to capture.
    SSPanelTop.setVisible(!(kind_ == Kind::Base && callerName_ == "frmPointMap1"));
    ssToolBars.setToolEnabled("ID_賃貸事例", false);
    ssToolBars.setToolEnabled("ID_設定", ::frmMapSetting::Available());
    // The window is reused, so scale toggles left pressed by an earlier opening are released here.
    for (const CaptureLevel& l : kCaptureLevels) ssToolBars.setToolChecked(l.tool, false);
    if (!LoadPointList()) return false;
    // The large window is not put back to a saved place.
    if (kind_ != Kind::Large) MduWnd::RestoreWindowPos(*this, true);

    const maps::ScannerSettings scan = maps::ReadScannerSettings();
    // Without compression the quality means nothing, so the label is hidden; the narrow window
    // keeps it with the bare heading instead.
    if (scan["圧縮"] != "1") {
        if (kind_ != Kind::Small) LabelCuority.setVisible(false);
        else LabelCuority.setCaption("クオリティー設定：");
    } else {
        LabelCuority.setVisible(true);
        const double q = QvGlobal::LeadingNumber(scan["クオリティー"]);
        // 15 and 100 are both accepted: "80" shows "クオリティー:80%", while "10" or a blank setting
        // leaves the label empty.
        if (q < 15 || q > 100) {
            LabelCuority.setCaption("");
        } else {
            LabelCuority.setCaption("クオリティー:" + text::FixedDecimals(q, 0) + "%");
        }
    }
    // Set before navigating, so the page has its tiles from its first drawing.
    WebKokudo.setTileSource(MduMap::MapTileSource());
    WebKokudo.navigate(pagePath);
    return true;
}

// ------------------------------------------------------------------ page events

void FrmMapCapture::onPageLoaded(const std::string& file) {
    CaptureBusy g(busy_);
    if (!g.entered()) return;
    // This call does the whole set-up of the page and is not just a test. If it fails, firstLoad_
    // stays true and the next successful load still sets the opening view.
    if (!fDocumentComplete(file)) return;
    ResizeMap();
    // A later load keeps the centre and scale the user has chosen.
    if (!firstLoad_) return;
    fssToolBarsToolClick("ID_選択地に移動");
    fssToolBarsToolClick("ID_ﾚﾍﾞﾙ２");
    // The command was called directly, not through the toolbar, so the toggle has to be pressed by
    // hand.
    ssToolBars.setToolChecked("ID_ﾚﾍﾞﾙ２", true);
    firstLoad_ = false;
}

bool FrmMapCapture::fDocumentComplete(const std::string& file) {
    // Loads of other documents are ignored. The path must be built exactly as Prepare builds
    // pagePath, as the comparison is plain text.
    if (file.empty() || file != FrmMapDisp::MapFolder() + "/index_capture.html") return false;
    return fTimerTimer();
}

void FrmMapCapture::ResizeMap() {
    if (!WebKokudo.isLoaded()) return;
    // The page's map fills the view; a capture sizes it for its picture and back.
    MduMap::DispResize(WebKokudo, 0, 0);
}

// Sets the page up from the start: positions, label and line styles, layers, marker events. It
// runs after a load, for "再表示" and after changed map settings, so it must be able to repeat on a
// page that is already drawn.
bool FrmMapCapture::fTimerTimer() {
    forms::BusyPointer wait(*this);
    auto fail = [this] {
        lblMessage.setCaption("エラーが発生したので処理を中断しました。再表示を押してください。");
        return false;
    };
    try {
        pump();
        // Runs before any layer is drawn, because markers need coordinates and some rows may have
        // just an address.
        if (!fAddressToLatLon()) return fail();
        const auto label = ::frmMapSetting::GetLabelProperty();
        if (!MduMap::SetLabelProperty(WebKokudo, label.fontName, label.fontSize, label.bold, label.italic,
                                      label.strikethrough, label.underline, label.color))
            return fail();
        const auto line = ::frmMapSetting::GetLineProperty();
        if (!MduMap::SetLineProperty(WebKokudo, line.fontName, line.fontSize, line.bold, line.italic, line.strikethrough,
                                     line.underline, line.color, line.lineColor, line.lineVisible))
            return fail();
        QvGlobal::CreateFolderPath(FrmMapDisp::MapFolder() + "/Xml");
        // Cleared before drawing, as a repeated set-up would otherwise add its markers to those
        // already there.
        for (const char* l : {"対象地", "公示地", "基準地", "取引事例", "賃貸事例", "対象地までの距離"})
            if (!MduMap::ClearLayer(WebKokudo, l)) return fail();
        if (kind_ == Kind::Base && !MduMap::ClearLayer(WebKokudo, "最寄検索")) return fail();
        if (!MduMap::InitLayer(WebKokudo)) return fail();
        auto drawLayer = [&](const char* layer, bool pressTool) {
            std::string script;
            if (!fCreateXml(layer, "./Image/キャプチャー.png", script)) return false;
            // An empty script means there is nothing to draw. That counts as success, and the
            // layer's toggle stays as it was.
            if (script.empty()) return true;
            if (!MduMap::LoadLayer(WebKokudo, script, layer, 1)) return false;
            if (pressTool) ssToolBars.setToolChecked(std::string("ID_") + layer, true);
            return true;
        };
        if (callerName_ == "KAN_MAP" && !drawLayer("取引事例", true)) return fail();
        // Passes false because 最寄検索 has no toggle in the toolbar.
        if (kind_ == Kind::Base && callerName_ == "frmPointMap1" && !drawLayer("最寄検索", false)) return fail();
        pump();
        // Comes after the drawing, so that the events are attached to layers that already exist.
        if (!MduMap::AttachEventLayer(WebKokudo, callerName_)) return fail();
        ssToolBars.setToolChecked("ID_選択地に移動", true);
        if (!ShowRowProperties(1)) return fail();
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return fail();
    }
}

bool FrmMapCapture::ScanSelectMarker() {
    // Takes events until none is left, since several may have gathered between two clicks. A
    // failed answer stops the loop.
    while (WebKokudo.takeEvent("SELECT_MARKER"))
        if (!ApplyMarkerAnswer("SELECT_MARKER")) return false;
    return true;
}

bool FrmMapCapture::ScanMoveMarker() {
    while (WebKokudo.takeEvent("MOVE_MARKER"))
        if (!ApplyMarkerAnswer("MOVE_MARKER")) return false;
    return true;
}

// Turns one marker event into a change of the list. The marker's id is the joined label of columns
// 5 to 7, and the first row with the same label is taken, so rows sharing a label cannot be told
// apart here.
bool FrmMapCapture::ApplyMarkerAnswer(const std::string& kind) {
    try {
        const std::string id = KELMAR::TrimBlanks(WebKokudo.takeField("boxID"));
        const std::string lat = WebKokudo.takeField("boxLat");
        const std::string lon = WebKokudo.takeField("boxLon");
        int r = 0;
        for (int i = 1; i <= SpdList.MaxRows() && r == 0; ++i)
            if (JoinCaseLabel(GetGridText(SpdList, i, 5), GetGridText(SpdList, i, 6), GetGridText(SpdList, i, 7)) == id) r = i;
        // A marker without a row in the list is no failure; there is just nothing to select.
        if (r == 0) return true;
        SpdList.setActiveCell(1, r);
        // Column -1 selects the row across all columns. Grid events this raises find the guard
        // held by the click or mouse-up handler.
        SpdList.setSelection(-1, r, -1, r);
        if (kind == "SELECT_MARKER") return ShowRowProperties(r);
        if (kind != "MOVE_MARKER") return true;
        // A move without both coordinates leaves the row's position as it was.
        if (lat.empty() || lon.empty()) return true;
        const std::string la = MduMap::PositionText(lat), lo = MduMap::PositionText(lon);
        // The last moved position is also the result kept for the caller; Prepare sets it back to
        // 0.
        pu_lat = dao::vbVal(la);
        pu_lon = dao::vbVal(lo);
        // The position is held in two forms, degrees-minutes-seconds in 24 and 25 and decimal in
        // 26 and 27. All four cells must change together, as the map commands read the decimal
        // pair.
        SetGridText(SpdList, r, 24, MduMap::DegreesToDmsText(la));
        SetGridText(SpdList, r, 25, MduMap::DegreesToDmsText(lo));
        SetGridText(SpdList, r, 26, la);
        SetGridText(SpdList, r, 27, lo);
        if (!ShowRowProperties(r)) return false;
        // The case is written after the list, so the new position is already in the row's cells at
        // that point.
        WritePositionToCase(0);
        if (!MduMap::ClearLayer(WebKokudo, "対象地までの距離")) return false;
        return DrawDistanceLines();
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

bool FrmMapCapture::DrawDistanceLines() {
    // A capture window shows no subject: there is nothing to draw a line from.
    return true;
}

// ------------------------------------------------------------------ commands

bool FrmMapCapture::zoomTo(int level, double scale) {
    // Centres on the selected row first, then zooms. An empty list or a row without a position
    // still counts as success, and the zoom then applies to the current centre.
    if (!fssToolBarsToolClick("ID_選択地に移動")) return false;
    if (!MduMap::SetZoom(WebKokudo, level)) return false;
    // Recorded only after the page accepted the zoom, so a capture never reports a scale whose
    // setting failed.
    scale_ = scale;
    return true;
}

// Runs a command by its id, for the toolbar, the buttons and the first page load alike. True means
// done or nothing to do; false means a step failed. Exceptions are reported here and do not reach
// the event code.
bool FrmMapCapture::fssToolBarsToolClick(const std::string& id) {
    try {
        auto& page = WebKokudo;
        for (const CaptureLevel& l : kCaptureLevels)
            if (id == l.tool) return zoomTo(l.zoom, l.scale);
        if (id == "ID_選択地に移動") {
            if (SpdList.MaxRows() < 1) return true;
            // With no active row the first one is used.
            const int r = SpdList.ActiveRow() < 1 ? 1 : SpdList.ActiveRow();
            const std::string lat = GetGridText(SpdList, r, 26), lon = GetGridText(SpdList, r, 27);
            // Blank text also reads as 0, so a row not yet placed leaves the map where it is.
            if (dao::vbVal(lat) == 0 || dao::vbVal(lon) == 0) return true;
            return MduMap::SetMapCenter(page, lat, lon);
        }
        if (id == "ID_再表示") return fTimerTimer();
        if (id == "ID_設定") {
            if (!::frmMapSetting::Available()) return true;
            if (::frmMapSetting::Disp(*this)) return true;  // cancelled
            // New label and line styles reach the page only through a full set-up.
            return fTimerTimer();
        }
        if (id == "ID_戻る") {
            // The place is saved while the window still exists; Unload has to be the last step.
            SaveWindowPlace();
            Unload();
            return true;
        }
        if (id == "ID_Google") {
            if (SpdList.MaxRows() < 1) return true;
            const int r = SpdList.ActiveRow() < 1 ? 1 : SpdList.ActiveRow();
            // As the map window: the position, or without one (0 is none) the prefecture, city and
            // 住居表示.
            const std::string lat = GetGridText(SpdList, r, 26), lon = GetGridText(SpdList, r, 27);
            const std::string address = GetGridText(SpdList, r, 9) + GetGridText(SpdList, r, 10) + GetGridText(SpdList, r, 12);
            const bool placed = dao::vbVal(lat) != 0 && dao::vbVal(lon) != 0;
            if (!placed && address.empty()) return true;
            // A placed row gives text such as "35.5,+139.5"; without a position the first argument
            // is empty and the address has to serve.
            OpenGoogleMap(placed ? lat + ",+" + lon : std::string(), address);
            return true;
        }
        if (id == "ID_位置図Capture" || id == "ID_地形図Capture") return fCapture(id);
        if (id == "ID_印刷") return fPrint();
        if (id == "ID_標準地図" || id == "ID_彩色地図" || id == "ID_モノトーン地図" || id == "ID_白地図") {
            // Style numbers the page understands: 0 standard, 1 coloured, 2 monotone, 3 blank map.
            const long style = id == "ID_彩色地図" ? 1 : id == "ID_モノトーン地図" ? 2 : id == "ID_白地図" ? 3 : 0;
            // Makes the four toggles behave as one choice: the chosen one is pressed, the others
            // are released.
            for (const char* s : {"ID_標準地図", "ID_彩色地図", "ID_モノトーン地図", "ID_白地図"})
                ssToolBars.setToolChecked(s, id == s);
            return MduMap::ChgMap(page, style);
        }
        // Uses the toggle's present state: pressed lets markers be moved (1), released ends it
        // (0).
        if (id == "ID_ポイント移動") return MduMap::ChgLatlon(page, ssToolBars.toolChecked(id) ? 1 : 0);
        for (const char* layer : kCaptureLayers)
            if (id == std::string("ID_") + layer) return MduMap::DisplayLayer(page, layer, ssToolBars.toolChecked(id) ? 1 : 0);
        return true;  // every other command does nothing here
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

void FrmMapCapture::Command1_Click(int index) {
    // Index 0 is the location map and the other button the plot map; the same split picks the
    // command id below.
    const std::string question = index == 0 ? "位置図キャプチャーを作成してよろしいですか？" : "地形図キャプチャーを作成してよろしいですか？";
    if (forms::MsgBox(question + "\r\n", forms::vbYesNo | forms::vbInformation) != forms::vbYes) return;
    fCapture(index == 0 ? "ID_位置図Capture" : "ID_地形図Capture");
}

void FrmMapCapture::Command2_Click(int index) {
    if (index == 0) {
        fssToolBarsToolClick("ID_選択地に移動");
        return;
    }
    if (index < 1 || index > 6) return;
    const CaptureLevel& l = kCaptureLevels[index - 1];
    // The toggles change only after the zoom succeeded. Comparing addresses finds the chosen row
    // of the table, which releases the other five.
    if (zoomTo(l.zoom, l.scale)) {
        for (const CaptureLevel& x : kCaptureLevels) ssToolBars.setToolChecked(x.tool, &x == &l);
    }
}

void FrmMapCapture::OpenWebMapSearch(const std::string& position, const std::string& address) {
    mduPointMap::OpenWebMapSearch(position, address);
}

bool FrmMapCapture::fPrint() { return maps::ui::PrintMapAsChosen(WebKokudo, "位置表示"); }

bool FrmMapCapture::fdisplayZoom(long lngZoom) { return MduMap::ZoomToScale(WebKokudo, lngZoom); }

// ------------------------------------------------------------------ capture

std::string FrmMapCapture::captureFile(const std::string& strShurui) const {
    // One fixed name per kind of capture within the valuation's folder, so a new capture replaces
    // the earlier one.
    return valuationFolder() + (strShurui == "ID_位置図Capture" ? "/Tmp_位置図.bmp" : "/Tmp_地形図.bmp");
}

// Picture size in pixels: the browser's size less a margin for the window and kind of map. For a
// base window not yet shown, a location map is 10005 - 1410 = 8595 twips or 573 pixels wide, and
// 6000 - 1150 = 4850 twips or 323 pixels high.
void FrmMapCapture::CaptureSize(const std::string& strShurui, int& width, int& height) const {
    const CaptureDesign& d = captureDesign(kind_);
    const bool location = strShurui == "ID_位置図Capture";
    // The browser as it stands on screen (its design size while it is not shown).
    const int bw = WebKokudo.shownWidth() > 0 ? WebKokudo.shownWidth() : d.browserWidth;
    const int bh = WebKokudo.shownHeight() > 0 ? WebKokudo.shownHeight() : d.browserHeight;
    int w = 0, h = 0;
    if (kind_ == Kind::Small) {
        if (!location) {
            // The narrow window's plot map keeps the surface of the capture before (or its design size).
            width = surfaceWidth_;
            height = surfaceHeight_;
            return;
        }
        w = bw - 320;
        h = bh - 240;
    } else {
        w = bw - 1410;
        h = bh - (location ? (kind_ == Kind::Large ? 1350 : 1150) : 1420);
    }
    width = capturePixels(w);
    height = capturePixels(h);
}

// Size the page's map takes during a capture, from the panel and not from the browser. False, with
// both sizes 0, means the map is left filling its view; that is the case for plot maps of the
// large and narrow windows.
bool FrmMapCapture::MapAreaSize(const std::string& strShurui, int& width, int& height) const {
    const bool location = strShurui == "ID_位置図Capture";
    width = height = 0;
    // Only the base window sizes the page's map for a plot map.
    if (!location && kind_ != Kind::Base) return false;
    const CaptureDesign& d = captureDesign(kind_);
    const int pw = SSPanel_Map.shownWidth() > 0 ? SSPanel_Map.shownWidth() : d.panelWidth;
    const int ph = SSPanel_Map.shownHeight() > 0 ? SSPanel_Map.shownHeight() : d.panelHeight;
    width = capturePixels(pw - 1450);
    // A plot map loses more height than a location map: a panel of 6405 twips gives 328 pixels
    // against 346.
    height = capturePixels(ph - (location ? 1220 : 1490));
    return true;
}

// Writes the picture for the drawing window and, on success, sets the results the caller reads. A
// failed capture leaves those results and the surface size as they were.
bool FrmMapCapture::fCapture(const std::string& strShurui) {
    const bool location = strShurui == "ID_位置図Capture";
    if (!location && strShurui != "ID_地形図Capture") return false;
    try {
        const std::string file = captureFile(strShurui);
        // A hand-over file of an earlier capture (of another case) is never left for the drawing
        // window to take: the capture writes a new one or there is none.
        std::error_code ec;
        // The error code form does not throw, so a first capture with no old file simply goes on.
        std::filesystem::remove(file, ec);  // lets go: the capture's hand-over file of an earlier capture
        int width = 0, height = 0;
        // Measured before the page's map is resized for the picture.
        CaptureSize(strShurui, width, height);
        if (WebKokudo.isLoaded()) {
            // The page's map area is sized from the map panel for the capture (the picture takes its
            // top left part).
            int mapWidth = 0, mapHeight = 0;
            if (MapAreaSize(strShurui, mapWidth, mapHeight)) MduMap::DispResize(WebKokudo, mapWidth, mapHeight);
        }
        // Read for each capture, so a changed grey setting counts from the next one.
        const bool grey = maps::GrayCapture(maps::ReadScannerSettings());
        // The resized map has to be drawn before the picture is taken, or the capture would show
        // the old layout.
        WebKokudo.waitForPaint();
        // lets go: the capture's hand-over file, the program's own
        const bool ok = WebKokudo.capture(file, width, height, grey) && QvGlobal::FileExists(file);
        // Comes before the result is checked, so the map fills the view again after a failed
        // capture too.
        if (WebKokudo.isLoaded()) MduMap::DispResize(WebKokudo, 0, 0);
        if (!ok) return false;
        // Remembered for the narrow window's next plot map; see CaptureSize.
        surfaceWidth_ = width;
        surfaceHeight_ = height;
        pump();
        if (location) {
            pu_zu1 = 1;
            // The scale in force at the capture, e.g. 7000; a later change of scale does not alter
            // it.
            pu_zoom1 = scale_;
            lblMessage.setCaption("位置図のｷｬﾌﾟﾁｬｰが完了しました");
            lblZuMessage[0].setCaption(file);
        } else {
            pu_zu2 = 1;
            pu_zoom2 = scale_;
            lblMessage.setCaption("地形図のｷｬﾌﾟﾁｬｰが完了しました");
            lblZuMessage[1].setCaption(file);
        }
        return true;
    } catch (const std::exception&) {
        // An exception ends the capture with false and no message, unlike in the command handler.
        return false;
    }
}

void FrmMapCapture::fGrayScale(const std::string& path) {
    if (path.empty()) return;
    // Converts the file in place; the coloured picture is not kept.
    imaging::makeFileGray(path);
}

// ------------------------------------------------------------------ closing and layout

bool FrmMapCapture::SaveWindowPlace() {
    MduWnd::SaveWindowPos(*this, true);
    return true;
}

void FrmMapCapture::LayoutWindow() { FitPropertyPane(); }

// Nothing to compute: the layout rows of the constructor let the property pane grow with its
// panel.
bool FrmMapCapture::FitPropertyPane() { return true; }

// ------------------------------------------------------------------ small operations

std::string FrmMapCapture::JoinCaseLabel(const std::string& name, const std::string& number1, const std::string& number2) {
    // Uses the map window's own joining, because ApplyMarkerAnswer finds a row by comparing this
    // text with the marker's id. A different joining here would leave markers without their rows.
    return FrmMapDisp::JoinCaseLabel(name, number1, number2);
}
std::string FrmMapCapture::GetLayerXmlPath(const std::string& folder, const std::string& mainKey, const std::string& layer) {
    return FrmMapDisp::GetLayerXmlPath(folder, mainKey, layer);
}
std::string FrmMapCapture::GetGridText(forms::Grid& grid, int row, int col) {
    // Row 0, the headings, may be read. Outside the grid the answer is empty text, which callers
    // see as no position.
    if (row < 0 || row > grid.MaxRows() || col < 1 || col > grid.MaxCols()) return {};
    return grid.GetText(col, row);
}
bool FrmMapCapture::SetGridText(forms::Grid& grid, int row, int col, const std::string& value) {
    // Unlike reading, writing refuses row 0, so a heading cannot be overwritten by a row number
    // that was not found.
    if (row < 1 || row > grid.MaxRows() || col < 1 || col > grid.MaxCols()) return false;
    grid.SetText(col, row, value);
    return true;
}
bool FrmMapCapture::SetListCellForeColor(forms::Grid& grid, int row, int col, long color) {
    // Moves the grid's current column and row to this cell and leaves them there; code that sets
    // cell properties afterwards must choose its own cell first.
    grid.setCol(col);
    grid.setRow(row);
    grid.setForeColor(color);
    return true;
}
bool FrmMapCapture::SetListCellBackColor(forms::Grid& grid, int row, int col, long color) {
    grid.setCol(col);
    grid.setRow(row);
    grid.setBackColor(color);
    return true;
}
std::string FrmMapCapture::BlankIfZero(const std::string& value) { return FrmMapDisp::BlankIfZero(value); }
std::string FrmMapCapture::fStringCurrencyFormat(const std::string& strVal) {
    return FrmMapDisp::fStringCurrencyFormat(strVal, "円");
}

}  // namespace maps::ui
