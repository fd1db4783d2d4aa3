// FrmMapDisp: the window, its set-up for the caller, the page events, the commands and closing.
#include "maps/ui/FrmMapDisp.h"

#include "maps/ui/FrmMapDisp_databases.h"

#include <cstdio>

#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "maps/coordinates.h"
#include "maps/geocode.h"
#include "maps/location_services.h"
#include "maps/map_page.h"
#include "maps/ui/map_print.h"
#include "maps/map_settings.h"
#include "maps/map_tiles.h"
#include "maps/map_windows.h"
#include "maps/web_addresses.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/val.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/shell/launch.h"
#include "platform/text/whole_number.h"

namespace maps::ui {

namespace {

// "ID_" in front of a name gives its tool's id, and fssToolBarsToolClick gets the layer back with
// substr(3). The names must therefore stay equal to the layer names in column 2 of the list.
const char* const kFiveLayers[] = {"対象地", "公示地", "基準地", "取引事例", "賃貸事例"};
// The distance lines have a layer of their own, so ClearLayer can wipe them without touching
// markers.
constexpr const char* kLineLayer = "対象地までの距離";

bool isOneOf(const std::string& s, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (s == n) return true;
    return false;
}

bool isTransactionCard(const std::string& n) { return isOneOf(n, {"SO_T01_1", "SO_T02_1", "SO_T03_1"}); }
bool isPublishedCard(const std::string& n) { return isOneOf(n, {"SO_K01_1", "SO_K02_1", "SO_K03_1", "SO_K04_1"}); }
bool isReportPage(const std::string& n) {
    return isOneOf(n, {"SO_03", "SO_17", "SO_34", "SO_07", "SO_21", "SO_37"});
}

// Zoom levels of ID_ﾚﾍﾞﾙ１ ... ID_ﾚﾍﾞﾙ６.
const std::pair<const char*, int> kLevels[] = {{"ID_ﾚﾍﾞﾙ１", 18}, {"ID_ﾚﾍﾞﾙ２", 17}, {"ID_ﾚﾍﾞﾙ３", 16},
                                               {"ID_ﾚﾍﾞﾙ４", 15}, {"ID_ﾚﾍﾞﾙ５", 14}, {"ID_ﾚﾍﾞﾙ６", 13}};
// Runs parallel to kLevels: buildTools pairs the two by index, so entry 3 (1/7000相当) belongs to
// zoom 16.
const char* const kLevelCaptions[] = {"1/1700相当", "1/3300相当", "1/7000相当", "1/14000相当", "1/27000相当", "1/55000相当"};

// The order is the prefecture code minus one: 東京都 has index 12 and code 13. Tool ids, the region
// ranges and the geocoder query of fMoveTodofuken all depend on it.
const char* const kPrefectures[] = {"北海道", "青森県", "岩手県", "宮城県", "秋田県", "山形県", "福島県", "茨城県",
                                    "栃木県", "群馬県", "埼玉県", "千葉県", "東京都", "神奈川県", "新潟県", "富山県",
                                    "石川県", "福井県", "山梨県", "長野県", "岐阜県", "静岡県", "愛知県", "三重県",
                                    "滋賀県", "京都府", "大阪府", "兵庫県", "奈良県", "和歌山県", "鳥取県", "島根県",
                                    "岡山県", "広島県", "山口県", "徳島県", "香川県", "愛媛県", "高知県", "福岡県",
                                    "佐賀県", "長崎県", "熊本県", "大分県", "宮崎県", "鹿児島県", "沖縄県"};
struct Region {
    const char* id;
    const char* caption;
    // Prefecture codes, both ends included.
    int first, last;
};
// The ranges join without gap or overlap from 1 to 47, so each prefecture gets exactly one tool
// and one menu.
const Region kRegions[] = {{"ID_東北地方", "東北地方", 1, 7},   {"ID_関東地方", "関東地方", 8, 14},
                           {"ID_中部地方", "中部地方", 15, 23}, {"ID_近畿地方", "近畿地方", 24, 30},
                           {"ID_中国地方", "中国地方", 31, 35}, {"ID_四国地方", "四国地方", 36, 39},
                           {"ID_九州地方", "九州地方", 40, 47}};

// Code 13 gives "ID_13.東京都". The code must lie between 1 and 47, since it indexes kPrefectures.
// buildTools and the command handler both call this, which keeps the ids equal.
std::string prefectureToolId(int code) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "ID_%02d.", code);
    return buf + std::string(kPrefectures[code - 1]);
}

// A guard of the window's busy flag: set for the handler's run, cleared on every way out.
class BusyGuard {
public:
    // owner_ takes the flag's old state before the body sets it. The first guard finds false and
    // owns the flag; a nested one finds true and does not.
    explicit BusyGuard(bool& flag) : flag_(flag), owner_(!flag) { flag_ = true; }
    ~BusyGuard() {
        // Only the owner clears. If a nested guard did so too, the outer handler would go on
        // running with the flag open to further events.
        if (owner_) flag_ = false;
    }
    // Handlers leave at once when this is false, which keeps events raised by their own grid and
    // page changes from starting them again.
    bool entered() const { return owner_; }

private:
    bool& flag_;
    bool owner_;
};

}  // namespace

// One window serves the whole run and is loaded again after each Unload. What the constructor sets
// up is done once; state that belongs to a caller is reset by ClearMapList and PrepareForCaller.
FrmMapDisp& FrmMapDisp::open() {
    static FrmMapDisp* window = nullptr;
    if (!window) window = new FrmMapDisp();  // lives for the program run, loaded for each use
    if (!window->isLoaded()) window->Load();
    return *window;
}

// A unique_ptr can destroy a Geocoder only where that type is complete, as it is here through
// geocode.h.
FrmMapDisp::~FrmMapDisp() = default;

// Builds the tools, the pan frame, the two grids, the handlers and the layout, but loads no data.
// The handlers that touch the list or the page mostly open a BusyGuard first and give up when
// another one is running.
FrmMapDisp::FrmMapDisp() : Form("FrmMapDisp", "位置表示") {
    setSize(15360, 10500);
    buildTools();
    Command3.setCaption("前頁");
    Command2.setCaption("次頁");
    lblPage.setCaption("1");
    lblSlash.setCaption("／");
    lblMaxPage.setCaption("1");
    DouleClickPanel.setCaption("ただ今、読込中・・・");
    DouleClickPanel.setVisible(false);
    const std::pair<forms::Button*, const char*> pans[] = {
        {&CmdLeftUp, "左上"}, {&CmdUp, "上"}, {&CmdRightUp, "右上"}, {&CmdLeft, "左"},
        {&CmdRight, "右"}, {&CmdLeftDown, "左下"}, {&CmdDown, "下"}, {&CmdRightDown, "右下"}};
    for (const auto& [button, direction] : pans) {
        // The four corner buttons fall through to an empty caption.
        button->setCaption(direction == std::string("上")   ? "▲"
                           : direction == std::string("下") ? "▼"
                           : direction == std::string("左") ? "◀"
                           : direction == std::string("右") ? "▶"
                                                            : "");
        // Copied into a string that the handler captures by value, so each button keeps its own
        // direction after the loop.
        const std::string d = direction;
        button->onMouseDown = [this, d](int, int, int, int) {
            // The direction is set before the timer starts, so the first tick already moves the
            // right way. Releasing the button only stops the timer.
            panDirection_ = d;
            Timer2.setEnabled(true);
        };
        button->onMouseUp = [this](int, int, int, int) { Timer2.setEnabled(false); };
    }
    // A frame of pan strips 300 twips thick around the map; the corners move diagonally.
    for (forms::Button* b : {&CmdLeftUp, &CmdRightUp, &CmdLeftDown, &CmdRightDown}) b->setSize(300, 300);
    CmdUp.setSize(300, 300);
    CmdDown.setSize(300, 300);
    CmdLeft.setSize(300, 300);
    CmdRight.setSize(300, 300);
    Timer2.setInterval(100);
    Timer2.setEnabled(false);
    Timer2.onTimer = [this] {
        // Each tick moves the map one step while a button is held; nothing is sent before a page
        // is loaded.
        if (!panDirection_.empty() && WebKokudo.isLoaded()) MduMap::SetMove(WebKokudo, panDirection_);
    };

    // The list: 74 text columns with the list layout's headers.
    SpdList.setMaxCols(74);
    SpdList.setMaxRows(0);
    static const char* const kHeaders[] = {
        "表示", "区分", "採用", "市区町村ｺｰﾄﾞ", "番号１", "番号２", "番号３", "評価員", "県名", "市区町村名",
        "所在及び地番", "住居表示", "地積", "取引時点", "取引価格", "更地補正後価格", "事情補正", "時点補正",
        "建付減価補正", "標準化補正", "標準価格", "地域格差", "査定価格", "緯度", "経度", "緯度[値]", "経度[値]",
        "比準価格", "収益価格", "積算価格", "規準価格", "比準価格", "個性率", "鑑定価格", "総額"};
    // The first 35 columns take the fixed texts. Columns 36 to 63 are numbered from 1, so 36 reads
    // "001" and 63 reads "028"; 68 to 74 stay without header.
    for (int c = 1; c <= 74; ++c) {
        std::string h;
        if (c <= 35) h = kHeaders[c - 1];
        else if (c <= 63) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%03d", c - 35);
            h = buf;
        } else if (c == 64) h = "事例番号";
        else if (c == 65) h = "事例番号2";
        else if (c == 66) h = "相続路線価";
        else if (c == 67) h = "類型";
        // Row 0 is the header row.
        SpdList.SetText(c, 0, h);
        SpdList.setColWidth(c, c == 1 ? 4 : c == 11 ? 30 : 10);
    }
    SpdList.setCol(1);
    // Row -1 addresses the whole column, so rows added later by a load have the check box too.
    SpdList.setRow(-1);
    SpdList.setCellType(forms::CellTypeCheckBox);
    SpdList.setCol(2);
    // With block mode on, the lock covers columns 2 to 74 in one step and leaves the check box
    // column open. Block mode is switched off again so that later settings reach single cells.
    SpdList.setCol2(74);
    SpdList.setRow(-1);
    SpdList.setBlockMode(true);
    SpdList.setLock(true);
    SpdList.setBlockMode(false);
    SpdList.setOperationMode(0);
    SpdProp.setMaxCols(4);
    SpdProp.setMaxRows(0);
    SpdProp.setDisplayColHeaders(false);
    SpdProp.setVisible(false);

    // The click has already changed the cell, so its text "1" is the new state and is passed on as
    // the marker's visibility.
    SpdList.onButtonClicked = [this](int col, int row, bool) {
        BusyGuard g(busy_);
        if (!g.entered()) return;
        ShowHideMarker(row, col, SpdList.GetText(col, row) == "1");
    };
    SpdList.onLeaveCell = [this](int, int, int, int newRow, bool&) {
        BusyGuard g(busy_);
        if (!g.entered()) return;
        // The pane is filled first; the map moves only when that succeeded and the new row has
        // both coordinates. A row without position leaves the map where it is.
        if (ShowRowProperties(newRow) && newRow > 0 && dao::vbVal(GetGridText(SpdList, newRow, 26)) != 0 &&
            dao::vbVal(GetGridText(SpdList, newRow, 27)) != 0)
            MduMap::SetMapCenter(WebKokudo, GetGridText(SpdList, newRow, 26), GetGridText(SpdList, newRow, 27));
    };
    SpdProp.onButtonClicked = [this](int col, int row, bool) {
        BusyGuard g(busy_);
        if (!g.entered()) return;
        SavePaneLabelItem(row, col);
    };
    Command2.onClick = [this] {
        // The caption of lblMaxPage is the upper limit, so on the last page the button does
        // nothing.
        if (page_ < QvGlobal::LeadingInt(lblMaxPage.caption())) {
            ++page_;
            lblPage.setCaption(std::to_string(page_));
            ShowListPage(page_, -1);
        }
    };
    Command3.onClick = [this] {
        // Stops at page 1 in the same way.
        if (page_ > 1) {
            --page_;
            lblPage.setCaption(std::to_string(page_));
            ShowListPage(page_, 0);
        }
    };
    buildSlotMenu();

    WebKokudo.onDocumentComplete = [this](const std::string& file) { onPageLoaded(file); };
    // The page reports through events that wait to be fetched. A click fetches marker selections,
    // and releasing the mouse fetches a finished drag.
    WebKokudo.onDocumentClick = [this] {
        BusyGuard g(busy_);
        if (g.entered()) HandleSelectEvents();
    };
    WebKokudo.onDocumentMouseUp = [this] {
        BusyGuard g(busy_);
        if (g.entered()) HandleMoveEvent();
    };
    ssToolBars.onCommand = [this](const std::string& id) { onToolCommand(id); };
    // While a command holds the flag this does nothing, and ID_戻る has by then called BeforeClose
    // itself. Closing the window in another way hands the position back here.
    onQueryUnload = [this](bool&, int) {
        BusyGuard g(busy_);
        if (g.entered()) BeforeClose();
    };
    onResize = [this] { ArrangeControls(); };

    // Layout: the tool bar, the page strip, then the list side and the map side.
    auto at = [](forms::Control& c) {
        forms::LayoutItem i;
        i.control = &c;
        return i;
    };
    row({&ssToolBars});
    row({&Command3, &lblPage, &lblSlash, &lblMaxPage, &Command2, &lblMessage, forms::stretch()}, &SSPanelTop);
    row({&SSPanelTop});
    row(std::vector<forms::LayoutItem>{forms::grow(SpdList)}, &PanelList, true);
    row(std::vector<forms::LayoutItem>{forms::grow(SpdProp)}, &SSPanel1, true);
    row(std::vector<forms::LayoutItem>{forms::grow(SSPanel1)}, &PanelList, true);
    row({&DouleClickPanel}, &SSPanel_Map);
    row(std::vector<forms::LayoutItem>{at(CmdLeftUp), forms::grow(CmdUp), at(CmdRightUp)},
        &SSPanel_Map);
    row(std::vector<forms::LayoutItem>{at(CmdLeft), forms::grow(WebKokudo), at(CmdRight)}, &SSPanel_Map,
        true);
    row(std::vector<forms::LayoutItem>{at(CmdLeftDown), forms::grow(CmdDown), at(CmdRightDown)},
        &SSPanel_Map);
    // The list side starts at 5200 and the map side at 10000, so the map gets about two thirds of
    // the width.
    SSSplitterMain.addPane(PanelList, 5200);
    SSSplitterMain.addPane(SSPanel_Map, 10000);
    row(std::vector<forms::LayoutItem>{forms::grow(SSSplitterMain)}, nullptr, true);
}

// Defines the tools first and then the menus and bars that name them by id. An empty string in
// such a list stands between groups and names no tool. An id must be spelled the same here, in
// enableToolsForCaller and in fssToolBarsToolClick, because it is compared as plain text.
void FrmMapDisp::buildTools() {
    auto& t = ssToolBars;
    t.addTool("ID_Google", "Google表示");
    t.addTool("ID_Earth", "GoogleEarth表示");
    t.addTool("ID_設定", "Map設定");
    t.addTool("ID_印刷", "印刷");
    t.addTool("ID_戻る", "戻る");
    t.addMenu("ID_ファイル", "ファイル(&F)", {"ID_Google", "ID_Earth", "", "ID_設定", "", "ID_印刷", "", "ID_戻る"});
    t.addTool("ID_全印On", "全印On");
    t.addTool("ID_全印Off", "全印Off");
    t.addTool("ID_ﾃﾞｰﾀ削除", "ﾃﾞｰﾀ削除");
    t.addMenu("ID_編集", "編集(&E)", {"ID_全印On", "", "ID_全印Off", "", "ID_ﾃﾞｰﾀ削除"});
    std::vector<std::string> zoom;
    for (int i = 0; i < 6; ++i) {
        t.addToggle(kLevels[i].first, kLevelCaptions[i]);
        zoom.push_back(kLevels[i].first);
    }
    t.addToggle("ID_全体表示", "全体表示");
    t.addTool("ID_日本全体", "日本全体");
    // The menu appends the two overview commands to the zoom levels; the bar further down reuses
    // the same list in another arrangement.
    std::vector<std::string> zoomMenu = zoom;
    zoomMenu.push_back("ID_全体表示");
    zoomMenu.push_back("ID_日本全体");
    t.addMenu("ID_ｽﾞｰﾑ", "ｽﾞｰﾑ(&Z)", zoomMenu);
    t.addToggle("ID_標準地図", "標準地図");
    t.addToggle("ID_彩色地図", "彩色地図");
    t.addToggle("ID_モノトーン地図", "モノトーン地図");
    t.addToggle("ID_白地図", "白地図");
    t.addMenu("ID_地図選択", "地図選択(&M)", {"ID_標準地図", "ID_彩色地図", "ID_モノトーン地図", "ID_白地図"});
    std::vector<std::string> regions;
    // Makes one menu per region, with a tool for each code from first to last; the region menus
    // then form ID_都道府県.
    for (const Region& region : kRegions) {
        std::vector<std::string> ids;
        for (int code = region.first; code <= region.last; ++code) {
            t.addTool(prefectureToolId(code), kPrefectures[code - 1]);
            ids.push_back(prefectureToolId(code));
        }
        t.addMenu(region.id, region.caption, ids);
        regions.push_back(region.id);
    }
    t.addMenu("ID_都道府県", "都道府県(&K)", regions);
    t.addToggle("ID_地名検索パネル", "地名検索パネル");
    t.addToggle("ID_作図パネル", "作図パネル");
    t.addMenu("ID_表示", "表示(&D)", {"ID_地名検索パネル", "ID_作図パネル"});
    t.addToggle("ID_対象地からの距離計測", "対象地からの距離");
    t.addToggle("ID_距離計測", "距離計測");
    t.addToggle("ID_ポイント移動", "ポイント移動");
    t.addToggle("ID_選択地に移動", "選択地に移動");
    t.addTool("ID_公基地採用", "公基地採用");
    t.addMenu("ID_ﾂｰﾙ", "ﾂｰﾙ(&T)", {"ID_対象地からの距離計測", "ID_距離計測", "ID_ポイント移動", "ID_選択地に移動"});
    t.addTool("ID_OpenStreetMapについて", "OpenStreetMapについて");
    t.addMenu("ID_ヘルプ", "ヘルプ(&H)", {"ID_OpenStreetMapについて"});
    t.addTool("ID_a事例に選択", "ａ事例を選択");
    t.addTool("ID_b事例に選択", "b事例を選択");
    t.addTool("ID_c事例に選択", "c事例を選択");
    t.addTool("ID_予備1に選択", "予備1を選択");
    t.addTool("ID_予備2に選択", "予備2を選択");
    t.addMenu("ID_事例選択(J)", "事例選択(&J)",
              {"ID_a事例に選択", "", "ID_b事例に選択", "", "ID_c事例に選択", "", "ID_予備1に選択", "", "ID_予備2に選択"});
    for (const char* layer : kFiveLayers) t.addToggle(std::string("ID_") + layer, layer);
    t.addTool("ID_再表示", "再表示");
    t.addTool("ID_Kokudo", "地理院タイル");
    t.addTool("ID_ゼンリン地図", "ゼンリン地図");
    t.addTool("ID_XML保存", "XML保存");
    t.addBand("menu", {"ID_ファイル", "ID_編集", "ID_ｽﾞｰﾑ", "ID_地図選択", "ID_都道府県", "ID_表示", "ID_ﾂｰﾙ", "ID_ヘルプ",
                       "ID_事例選択(J)"},
              true);
    t.addBand("ToolBar1", {"ID_戻る", "", "ID_印刷", "", "ID_設定"});
    std::vector<std::string> zoomBand = {"ID_全体表示"};
    // Puts an empty entry before each level, so the bar reads 全体表示, gap, level 1, gap, level 2 and
    // so on.
    for (const auto& z : zoom) {
        zoomBand.push_back("");
        zoomBand.push_back(z);
    }
    t.addBand("ｽﾞｰﾑ", zoomBand);
    t.addBand("ﾂｰﾙ", {"ID_対象地からの距離計測", "", "ID_距離計測", "", "ID_ポイント移動", "", "ID_選択地に移動", "ID_公基地採用"});
    t.addBand("ﾚｲﾔ", {"ID_対象地", "ID_公示地", "ID_基準地", "", "ID_取引事例", "", "ID_賃貸事例"});
    t.addBand("オプション", {"ID_再表示", "", "ID_Google", "", "ID_Kokudo"});
    // Tools defined without a place on a bar; they do nothing.
    t.addMenu("ID_ﾚｲﾔ", "ﾚｲﾔ(&R)", {"ID_対象地", "ID_公示地", "ID_基準地", "", "ID_取引事例"});
    t.addMenu("ID_ｵﾌﾟｼｮﾝ(O)", "ｵﾌﾟｼｮﾝ(&O)", {"ID_設定"});
    t.addMenu("ID_ｺﾏﾝﾄﾞ", "ｺﾏﾝﾄﾞ", {"ID_再表示"});
    t.addTool("ID_Tool1", "Tool1");
    for (const char* pan : {"ID_nn", "ID_ne", "ID_ee", "ID_se", "ID_ss", "ID_sw", "ID_ww", "ID_nw"}) t.addTool(pan, "");
    // Without a counterpart here: Google Earth, and the case slots of the selection dialog's map.
    t.setToolEnabled("ID_Earth", false);
    for (const char* id : {"ID_a事例に選択", "ID_b事例に選択", "ID_c事例に選択", "ID_予備1に選択", "ID_予備2に選択"})
        t.setToolEnabled(id, false);
    // The maker's map page has no address here until one is set.
    t.setToolEnabled("ID_ゼンリン地図", !MduMap::WebServiceAddress("ZenrinMap", "").empty());
    t.setToolEnabled("ID_設定", ::frmMapSetting::Available());
}

// Made at the first request and then kept, so later lookups in this window use the same object.
MduMap::Geocoder& FrmMapDisp::geocoder() {
    if (!geocoder_) geocoder_ = std::make_unique<MduMap::Geocoder>();
    return *geocoder_;
}

std::string FrmMapDisp::MapFolder() { return QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "Map"; }
std::string FrmMapDisp::MapIniPath() { return MapFolder() + "/FrmMapDisp.ini"; }

std::string FrmMapDisp::valuationFolder() const {
    // The file number is padded to four digits: file 12 has its folder at "0012" under the
    // valuation root.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", core::openFile().CurrentFileNumber);
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + buf;
}

void FrmMapDisp::pump() { forms::DoEvents(); }

// Tells whether a form may open this window at all; it does not look at flags or at the form
// behind the caller.
bool FrmMapDisp::SupportsCaller(const std::string& n) {
    return isTransactionCard(n) || isPublishedCard(n) || n == "Qv_SO_S05" || isDocumentCaller(n);
}

// ------------------------------------------------------------------ entry

void FrmMapDisp::Disp(forms::Form& caller, int lnFlg, forms::Form* o_JireiMaeForm, bool bModal) {
    // flag_ and previous_ have to be set before PrepareForCaller, because the choice of tools and
    // layers reads them.
    flag_ = lnFlg;
    previous_ = o_JireiMaeForm;
    ClearMapList();
    // Without data the window is unloaded and never shown. A caller therefore cannot tell an empty
    // list from a failed set-up by this call.
    if (!PrepareForCaller(caller) || SpdList.MaxRows() == 0) {
        Unload();
        return;
    }
    Show(bModal);
}

// Loads the list again for the same caller and then lets ID_再表示 rebuild the page's layers. If
// loading fails, the page keeps what it shows.
void FrmMapDisp::RefreshData() {
    if (!LoadMapList()) return;
    fssToolBarsToolClick("ID_再表示");
}

// Clears what the last caller left, since the window object is used again.
bool FrmMapDisp::ClearMapList() {
    SpdList.setMaxRows(0);
    SpdProp.setMaxRows(0);
    lblMessage.setCaption("");
    mainKey_.clear();
    return true;
}

// Readies the window for one caller and ends by starting the page load; onPageLoaded carries on
// from there. False makes Disp unload the window.
bool FrmMapDisp::PrepareForCaller(forms::Form& caller) {
    // Held for the whole set-up so that grid events raised while the list is filled are ignored.
    BusyGuard g(busy_);
    firstLoad_ = true;
    pendingSlot_.clear();
    panDirection_.clear();
    page_ = 1;
    lblPage.setCaption("1");
    const std::string vu = valuationFolder() + "/VuRedAduriva.ini";
    // Rows per list page come from the valuation file's own settings. A value that is no whole
    // number counts as 0, and anything below 1 becomes 30.
    rowsPerPage_ = text::wholeNumber<int>(QvGlobal::LeadingNumber(QvGlobal::ReadIni("ToriJireiSetting", "TORI_COUNT", vu))).value_or(0);
    if (rowsPerPage_ < 1) rowsPerPage_ = 30;
    // The default label items are written only when no settings file exists yet, so choices made
    // later are not overwritten.
    if (!QvGlobal::FileExists(MapIniPath())) {
        QvGlobal::CreateFolderPath(MapFolder());
        for (const char* k : {"002", "003", "017"}) WriteMapIni("対象地", k, MapIniPath(), "1");
        for (const char* k : {"002", "003", "022"}) WriteMapIni("取引事例", k, MapIniPath(), "1");
    }
    const std::string pagePath = MapFolder() + "/index.html";
    if (!QvGlobal::FileExists(pagePath)) {
        forms::MsgBox(QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "Map/index.html" + "が存在しません！",
                      forms::vbExclamation);
        return false;
    }
    caller_ = &caller;
    // The name is taken before the two calls below, since enableToolsForCaller branches on it.
    callerName_ = caller.name();
    enableToolsForCaller();
    if (!LoadMapList()) return false;
    WebKokudo.setTileSource(MduMap::MapTileSource());
    // Comes last: once the page is loaded, the handler needs the list, the caller's name and
    // firstLoad_ to be in place. The tile source is likewise set before the page starts.
    WebKokudo.navigate(pagePath);
    return true;
}

// Starts from all five layer tools disabled but visible and then opens those that fit the caller.
// The reset is needed because the window still carries the state of its last use.
void FrmMapDisp::enableToolsForCaller() {
    for (const char* layer : kFiveLayers) ssToolBars.setToolEnabled(std::string("ID_") + layer, false);
    ssToolBars.setToolVisible("ID_公基地採用", false);
    ssToolBars.setToolVisible("ID_対象地からの距離計測", true);
    const std::string& n = callerName_;
    // The form behind the caller may be absent; the empty name then matches none of the groups.
    const std::string previous = previous_ ? previous_->name() : std::string();
    auto enable = [&](std::initializer_list<const char*> layers) {
        for (const char* l : layers) ssToolBars.setToolEnabled(std::string("ID_") + l, true);
    };
    auto noDistance = [&] { ssToolBars.setToolVisible("ID_対象地からの距離計測", false); };
    ssToolBars.setToolEnabled("ID_設定", ::frmMapSetting::Available());
    for (const char* l : {"ID_対象地", "ID_公示地", "ID_基準地", "ID_取引事例", "ID_賃貸事例"}) ssToolBars.setToolVisible(l, true);
    // The case list is opened from several places, so the form behind it decides. From a
    // transaction card, for example, only 取引事例 is enabled and the distance tool is hidden.
    if (n == "KAN_JireiIchiran") {
        if (isTransactionCard(previous)) {
            enable({"取引事例"});
            noDistance();
        } else if (previous == "Qv_SO_S01") enable({"対象地", "賃貸事例"});
        else if (previous == "Qv_SO_S05") enable({"賃貸事例"});
        else if (isPublishedCard(previous)) {
            enable({"公示地", "基準地"});
            noDistance();
        }
    } else if (n == "KAN_JireiSelect") {
        if (isReportPage(previous)) enable({"対象地", "取引事例", "公示地", "基準地"});
        else if (previous == "Qv_SO_S01") enable({"対象地", "賃貸事例"});
    } else if (isOneOf(n, {"SO_H1", "SO_H2", "SO_H3", "SO_H4", "SO_H5", "SO_MENU1"})) {
        enable({"対象地"});
        noDistance();
    } else if (n == "SO_OPT_11") {
        noDistance();
        // Hidden as well as disabled: for this caller no layer can be switched from the bar.
        for (const char* l : {"ID_対象地", "ID_公示地", "ID_基準地", "ID_取引事例", "ID_賃貸事例"}) ssToolBars.setToolVisible(l, false);
    } else if (isReportPage(n)) enable({"対象地", "取引事例", "公示地", "基準地"});
    else if (isTransactionCard(n)) {
        enable({"取引事例"});
        ssToolBars.setToolVisible("ID_対象地からの距離計測", false);
    } else if (n == "Qv_SO_S01") enable({"対象地", "賃貸事例"});
    else if (n == "Qv_SO_S05") enable({"賃貸事例"});
    else if (isPublishedCard(n)) {
        enable({"公示地", "基準地"});
        ssToolBars.setToolVisible("ID_対象地からの距離計測", false);
    }
}

// Names the layers for the caller, the flag and the form behind it. An empty result means that the
// combination has no layers. The order of the names is the order in which a user of the result
// meets them.
std::vector<std::string> FrmMapDisp::layersForCaller() const {
    const std::string& n = callerName_;
    if (isReportPage(n)) return {"対象地", "取引事例", "公示地", "基準地"};
    if (n == "Qv_SO_S01") return {"対象地", "賃貸事例"};
    if (isTransactionCard(n)) return {"取引事例"};
    if (n == "Qv_SO_S05") return {"賃貸事例"};
    if (isOneOf(n, {"SO_H1", "SO_H2", "SO_H3", "SO_H4", "SO_H5", "SO_MENU1"})) return {"対象地"};
    if (n == "KAN_JireiIchiran") {
        // For the case list the flag decides: 1, 4 and 5 give transaction cases, 2, 3, 6 and 7 the
        // two published layers, and 8 rental cases.
        if (flag_ == 1 || flag_ == 4 || flag_ == 5) return {"取引事例"};
        if (flag_ == 2 || flag_ == 3 || flag_ == 6 || flag_ == 7) return {"公示地", "基準地"};
        if (flag_ == 8) return {"賃貸事例"};
        return {};
    }
    if (n == "KAN_JireiSelect") {
        const std::string previous = previous_ ? previous_->name() : std::string();
        if (isReportPage(previous)) return {"対象地", "取引事例"};
        if (previous == "Qv_SO_S01") return {"対象地", "賃貸事例"};
        return {};
    }
    if (n == "SO_OPT_11") return {"対象地", "公示地", "基準地", "鑑定地"};
    if (isPublishedCard(n)) {
        // A published card opened with a flag other than 1 or 2 falls through to the empty result.
        if (flag_ == 1) return {"公示地"};
        if (flag_ == 2) return {"基準地"};
    }
    return {};
}

// ------------------------------------------------------------------ page events

void FrmMapDisp::onPageLoaded(const std::string& file) {
    // A load that finishes while another handler is running is passed over.
    BusyGuard g(busy_);
    if (!g.entered()) return;
    if (!fDocumentComplete(file)) return;
    // From here on it is the first view only. A later load draws its layers in fDocumentComplete
    // and keeps the zoom and the toggles.
    if (!firstLoad_) return;
    // Centres on the active row first; the branch below then sets the zoom for this caller.
    fssToolBarsToolClick("ID_選択地に移動");
    // The registry's map shows every land at once.
    const bool whole = isReportPage(callerName_) || isOneOf(callerName_, {"KAN_JireiSelect", "Qv_SO_S01", "SO_MENU1"});
    if (!whole) {
        // Level 3 is zoom 16. The command does not press its own toggle, so toolState does that
        // afterwards.
        fssToolBarsToolClick("ID_ﾚﾍﾞﾙ３");
        toolState("ID_ﾚﾍﾞﾙ３", true);
    } else {
        fssToolBarsToolClick("ID_全体表示");
        toolState("ID_全体表示", true);
        std::string v = ReadMapIni("FrmMapDisp", "ID_対象地からの距離計測", MapIniPath());
        // No saved setting counts as on, so the lines appear the first time.
        if (v.empty()) v = "1";
        // The toggle is set before the command runs, because the command reads the pressed state
        // to decide between drawing and clearing.
        toolState("ID_対象地からの距離計測", QvGlobal::LeadingNumber(v) == 1);
        fssToolBarsToolClick("ID_対象地からの距離計測");
    }
    firstLoad_ = false;
}

// The name must equal, character for character, the path that PrepareForCaller navigates to. True
// means the layers were drawn.
bool FrmMapDisp::fDocumentComplete(const std::string& file) {
    // Frames and other documents are no concern of the window.
    if (file.empty() || file != MapFolder() + "/index.html") return false;
    return fTimerTimer(0);
}

bool FrmMapDisp::HandleSelectEvents() {
    // Several selections may be waiting, so the loop runs until none is left or one fails.
    while (WebKokudo.takeEvent("SELECT_MARKER"))
        if (!HandleMarkerEvent("SELECT_MARKER")) return false;
    return true;
}

bool FrmMapDisp::HandleMoveEvent() {
    // Takes one move per mouse release; no waiting move is the normal case and counts as success.
    if (!WebKokudo.takeEvent("MOVE_MARKER")) return true;
    return HandleMarkerEvent("MOVE_MARKER");
}

// Finds the list row by the marker's id, which is the label joined from columns 5 to 7, and then
// brings pane, database, lines and caller into step with it.
bool FrmMapDisp::HandleMarkerEvent(const std::string& eventText) {
    const std::string id = KELMAR::TrimBlanks(WebKokudo.takeField("boxID"));
    const std::string lat = WebKokudo.takeField("boxLat");
    const std::string lon = WebKokudo.takeField("boxLon");
    int found = 0;
    // Both sides are trimmed before comparing. When two rows have the same label, the first one is
    // taken.
    for (int r = 1; r <= SpdList.MaxRows() && !found; ++r)
        if (KELMAR::TrimBlanks(JoinCaseLabel(GetGridText(SpdList, r, 5), GetGridText(SpdList, r, 6),
                                             GetGridText(SpdList, r, 7))) == id)
            found = r;
    // A marker that is not in the list is ignored without an error.
    if (!found) return true;
    // The page handlers hold the busy flag, so a leave-cell event raised by this does not fill the
    // pane a second time.
    SpdList.setActiveCell(1, found);
    if (eventText == "SELECT_MARKER") {
        if (!ShowRowProperties(found)) return false;
        ReturnPositionToCaller();
        return true;
    }
    if (eventText == "MOVE_MARKER" && !lat.empty() && !lon.empty()) {
        // The list keeps each position twice: degrees, minutes and seconds in columns 24 and 25
        // for reading, and plain degrees in 26 and 27 for calculating. Both pairs are changed
        // before the pane and the database are updated.
        const std::string la = MduMap::PositionText(lat), lo = MduMap::PositionText(lon);
        SetGridText(SpdList, found, 24, MduMap::DegreesToDmsText(la));
        SetGridText(SpdList, found, 25, MduMap::DegreesToDmsText(lo));
        SetGridText(SpdList, found, 26, la);
        SetGridText(SpdList, found, 27, lo);
        if (!ShowRowProperties(found)) return false;
        try {
            SaveRowLatLon(found);
        } catch (const std::exception& e) {
            QvGlobal::ShowFatalError(5, std::string("位置を保存できませんでした。") + e.what());
            return false;
        }
        // Lines to the old place are wrong after a drag, so they go in any case; new ones are
        // drawn only while the distance tool is pressed.
        if (!MduMap::ClearLayer(WebKokudo, kLineLayer)) return false;
        if (toolPressed("ID_対象地からの距離計測") && !DrawDistanceLines()) return false;
        ReturnPositionToCaller();
        return true;
    }
    // A move that came without coordinates ends here: nothing in the list has changed.
    ReturnPositionToCaller();
    return true;
}

// Draws one line from the subject land to each checked row of the fitting layers. It only adds, so
// callers that change markers clear the line layer first. With no checked subject, or for a caller
// without distance lines, it returns true and draws nothing.
bool FrmMapDisp::DrawDistanceLines() {
    int subject = 0;
    // The first checked 対象地 row is the starting point; further ones are not used.
    for (int r = 1; r <= SpdList.MaxRows() && !subject; ++r)
        if (GetGridText(SpdList, r, 1) == "1" && GetGridText(SpdList, r, 2) == "対象地") subject = r;
    if (!subject) return true;
    const bool all = isReportPage(callerName_) || callerName_ == "KAN_JireiSelect";
    if (!all && callerName_ != "Qv_SO_S01") return true;
    const std::string from = JoinCaseLabel(GetGridText(SpdList, subject, 5), GetGridText(SpdList, subject, 6),
                                           GetGridText(SpdList, subject, 7));
    for (int r = 1; r <= SpdList.MaxRows(); ++r) {
        const std::string layer = GetGridText(SpdList, r, 2);
        if (GetGridText(SpdList, r, 1) != "1") continue;
        // Report pages and the selection dialog take four layers, while Qv_SO_S01 takes rental
        // cases only.
        const bool take = all ? isOneOf(layer, {"取引事例", "公示地", "基準地", "賃貸事例"}) : layer == "賃貸事例";
        if (!take) continue;
        const std::string to =
            JoinCaseLabel(GetGridText(SpdList, r, 5), GetGridText(SpdList, r, 6), GetGridText(SpdList, r, 7));
        if (!MduMap::DrawLine(WebKokudo, kLineLayer, "対象地", from, layer, to)) return false;
    }
    return true;
}

// Writes the position into the latitude and longitude boxes of the calling form, found by array
// name and index. A caller missing from the table gets nothing.
void FrmMapDisp::ReturnPositionToCaller() {
    if (!caller_ || SpdList.MaxRows() < 1) return;
    struct Boxes {
        const char* caller;
        const char* array;
        int lat, lon;
    };
    // Each entry gives the form, its control array and the two indices; for SO_T01_1 these are
    // ImNumber1(62) and ImNumber1(63).
    static const Boxes kBoxes[] = {{"SO_T01_1", "ImNumber1", 62, 63}, {"SO_T02_1", "ImNumber1", 69, 70},
                                   {"SO_T03_1", "ImNumber1", 58, 59}, {"Qv_SO_S05", "ImN_S05_1", 31, 32},
                                   {"SO_K01_1", "ImNumber1", 41, 42}, {"SO_K02_1", "ImNumber1", 36, 37},
                                   {"SO_K03_1", "ImNumber1", 36, 37}, {"SO_K04_1", "ImNumber1", 37, 38},
                                   {"SO_H1", "ImNumber1", 20, 21},    {"SO_H2", "ImNumber1", 20, 21},
                                   {"SO_H3", "ImNumber1", 23, 24},    {"SO_H4", "ImNumber1", 22, 23},
                                   {"SO_H5", "ImNumber1", 20, 21}};
    // A survey sheet shows its own land only when it opened the map for it (flag 2); with its whole
    // list (flag 1) it reads the land again when the map closes.
    if (callerName_.compare(0, 4, "SO_H") == 0 && flag_ != 2) return;
    for (const Boxes& b : kBoxes) {
        if (callerName_ != b.caller) continue;
        // The cast gives null when the control is missing or is no NumberBox, and that box is then
        // skipped.
        auto* lat = dynamic_cast<forms::NumberBox*>(caller_->find(b.array, b.lat));
        auto* lon = dynamic_cast<forms::NumberBox*>(caller_->find(b.array, b.lon));
        // Row 1 is read whichever row is active.
        const double la = dao::vbVal(GetGridText(SpdList, 1, 26)), lo = dao::vbVal(GetGridText(SpdList, 1, 27));
        // The boxes change only when the position differs: an unchanged hand-back leaves the card as
        // the user left it (no change event, nothing marked edited).
        if (lat && lat->value() != la) lat->setValue(la);
        if (lon && lon->value() != lo) lon->setValue(lo);
        return;
    }
}

// An error is shown and reported as false, not thrown. The two callers ignore the result, so the
// window closes all the same.
bool FrmMapDisp::BeforeClose() {
    try {
        ReturnPositionToCaller();
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

// Shows or hides one marker, then redraws the five layers and, while the distance tool is pressed,
// the lines. DrawDistanceLines looks at the check boxes, so column 1 must already hold the new
// state.
bool FrmMapDisp::ShowHideMarker(int row, int col, bool state) {
    if (col != 1) return true;
    const std::string layer = GetGridText(SpdList, row, 2);
    const std::string id = JoinCaseLabel(GetGridText(SpdList, row, 5), GetGridText(SpdList, row, 6),
                                         GetGridText(SpdList, row, 7));
    if (!MduMap::DisplayFeature(WebKokudo, layer, id, state ? 1 : 0)) return false;
    for (const char* l : kFiveLayers)
        if (!MduMap::LayerRedraw(WebKokudo, l)) return false;
    if (!toolPressed("ID_対象地からの距離計測")) return true;
    return MduMap::ClearLayer(WebKokudo, kLineLayer) && DrawDistanceLines();
}

// A slot mark belongs to one row at a time: it is taken from the row that has it, whose colour
// goes back to 0, and given to the new row. Finally the waiting choice and its message are
// cleared.
void FrmMapDisp::MoveCaseSlotMark(const std::string& mark, int row) {
    // Row 1 never takes a mark, nor does a call without a row.
    if (row <= 1) return;
    for (int r = 1; r <= SpdList.MaxRows(); ++r)
        if (GetGridText(SpdList, r, 3) == mark) {
            SetGridText(SpdList, r, 3, "");
            SetGridForeColor(SpdList, r, -1, 0);
            break;
        }
    SetGridText(SpdList, row, 3, mark);
    SetGridForeColor(SpdList, row, -1, 0xFF);
    pendingSlot_.clear();
    lblMessage.setCaption("");
}

// ------------------------------------------------------------------ commands

void FrmMapDisp::onToolCommand(const std::string& id) {
    // Only commands from the bar pass through this guard. Code that already holds the flag calls
    // fssToolBarsToolClick directly, because a second guard would refuse it.
    BusyGuard g(busy_);
    if (!g.entered()) return;
    // The busy pointer lasts until this object goes out of scope, so an early way out restores it
    // too.
    forms::BusyPointer wait;
    fssToolBarsToolClick(id);
}

// Runs one command by its id. False means that a page call failed or an exception was shown; an id
// without a branch does nothing and returns true. Toggles have changed before this runs, so
// toolPressed gives the new state.
bool FrmMapDisp::fssToolBarsToolClick(const std::string& id) {
    auto& page = WebKokudo;
    // Falls back to row 1 when the active row is outside the list. With an empty list that row
    // does not exist, which is why the branches using it test MaxRows.
    const int active = SpdList.ActiveRow() >= 1 && SpdList.ActiveRow() <= SpdList.MaxRows() ? SpdList.ActiveRow() : 1;
    // A row without position has nothing to centre on: the map goes to the first shown row that
    // has one, and stays where it is when none has.
    auto center = [&](int r) {
        auto placed = [&](int row) {
            return dao::vbVal(GetGridText(SpdList, row, 26)) != 0 && dao::vbVal(GetGridText(SpdList, row, 27)) != 0;
        };
        // The loop ends as soon as r is a placed row, so an active row that has a position is
        // kept.
        for (int row = 1; !placed(r) && row <= SpdList.MaxRows(); ++row)
            if (!SpdList.rowHidden(row) && placed(row)) r = row;
        if (!placed(r)) return true;
        return MduMap::SetMapCenter(page, GetGridText(SpdList, r, 26), GetGridText(SpdList, r, 27));
    };
    auto redrawLayers = [&] {
        for (const char* l : kFiveLayers)
            if (!MduMap::LayerRedraw(page, l)) return false;
        return true;
    };
    try {
        if (id == "ID_XML保存") return fSaveXml();
        if (id == "ID_設定") return applySettings();
        if (id == "ID_印刷") return fPrint();
        if (id == "ID_戻る") {
            // The position goes back first, because it is read from a list and a caller that are
            // still in place only before Unload.
            BeforeClose();
            Unload();
            return true;
        }
        if (id == "ID_全印On" || id == "ID_全印Off") {
            const int on = id == "ID_全印On" ? 1 : 0;
            for (int r = 1; r <= SpdList.MaxRows(); ++r) {
                if (!MduMap::DisplayFeature(page, GetGridText(SpdList, r, 2),
                                            JoinCaseLabel(GetGridText(SpdList, r, 5), GetGridText(SpdList, r, 6),
                                                          GetGridText(SpdList, r, 7)),
                                            on))
                    return false;
                // The check box follows its marker row by row. If a page call fails midway, the
                // rows not yet reached keep their old state.
                SetGridText(SpdList, r, 1, on ? "1" : "0");
            }
            if (!redrawLayers()) return false;
            if (toolPressed("ID_対象地からの距離計測"))
                return MduMap::ClearLayer(page, kLineLayer) && DrawDistanceLines();
            return true;
        }
        if (id == "ID_ﾃﾞｰﾀ削除") {
            if (forms::MsgBox("印にチェックされているデータを削除します。よろしいですか？", forms::vbYesNo | forms::vbQuestion) !=
                forms::vbYes)
                return true;
            // Runs from the bottom up, because deleting a row moves the ones below it. With rows 2
            // and 3 checked, deleting 2 first would bring 3 to place 2 and the count would step
            // past it.
            for (int r = SpdList.MaxRows(); r >= 1; --r) {
                if (GetGridText(SpdList, r, 1) != "1") continue;
                // Layer and label are read before the row is deleted; afterwards the same number
                // would name the next case.
                const std::string layer = GetGridText(SpdList, r, 2);
                const std::string mid =
                    JoinCaseLabel(GetGridText(SpdList, r, 5), GetGridText(SpdList, r, 6), GetGridText(SpdList, r, 7));
                DeleteGridRow(SpdList, r);
                if (!MduMap::DeleteFeature(page, layer, mid)) return false;
            }
            if (!redrawLayers()) return false;
            ShowRowProperties(SpdList.ActiveRow());
            if (toolPressed("ID_対象地からの距離計測")) return DrawDistanceLines();
            return true;
        }
        if (id == "ID_日本全体") return MduMap::SetZoom(page, 6);
        if (id == "ID_全体表示") return MduMap::AllMarkerZoom(page, 0);
        for (const auto& [levelId, zoom] : kLevels)
            if (id == levelId) {
                if (!MduMap::SetZoom(page, zoom)) return false;
                // Zoom comes first, then the centre; with an empty list the zoom alone is enough.
                return SpdList.MaxRows() < 1 || center(active);
            }
        if (id == "ID_標準地図") return MduMap::ChgMap(page, 0);
        if (id == "ID_彩色地図") return MduMap::ChgMap(page, 1);
        if (id == "ID_モノトーン地図") return MduMap::ChgMap(page, 2);
        if (id == "ID_白地図") return MduMap::ChgMap(page, 3);
        for (int code = 1; code <= 47; ++code)
            if (id == prefectureToolId(code)) return fMoveTodofuken(kPrefectures[code - 1]);
        if (id == "ID_地名検索パネル") return MduMap::SetSearchBlock(page, toolPressed(id) ? 1 : 0);
        if (id == "ID_作図パネル") return MduMap::SetSakuzuBlock(page, toolPressed(id) ? 1 : 0);
        // These two layers pull the distance tool along: switching one on draws the lines and
        // presses the tool, switching it off clears the lines and releases it.
        if (id == "ID_対象地" || id == "ID_取引事例") {
            const bool on = toolPressed(id);
            if (!MduMap::ClearLayer(page, kLineLayer)) return false;
            if (on) {
                if (!DrawDistanceLines()) return false;
                toolState("ID_対象地からの距離計測", true);
            } else {
                toolState("ID_対象地からの距離計測", false);
            }
            return MduMap::DisplayLayer(page, id.substr(3), on ? 1 : 0);
        }
        if (id == "ID_公示地" || id == "ID_基準地") return MduMap::DisplayLayer(page, id.substr(3), toolPressed(id) ? 1 : 0);
        if (id == "ID_賃貸事例") {
            const bool on = toolPressed(id);
            if (!MduMap::ClearLayer(page, kLineLayer)) return false;
            // Unlike the two layers above, rental cases leave the distance tool as it is and draw
            // lines only if it is pressed.
            if (on && toolPressed("ID_対象地からの距離計測") && !DrawDistanceLines()) return false;
            return MduMap::DisplayLayer(page, "賃貸事例", on ? 1 : 0);
        }
        if (id == "ID_対象地からの距離計測") {
            const bool on = toolPressed(id);
            if (!MduMap::ClearLayer(page, kLineLayer)) return false;
            // The state is saved here and read again by onPageLoaded the next time the window
            // opens.
            WriteMapIni("FrmMapDisp", "ID_対象地からの距離計測", MapIniPath(), on ? "1" : "0");
            return !on || DrawDistanceLines();
        }
        if (id == "ID_距離計測") {
            if (toolPressed(id)) {
                // Measuring and moving points both use clicks on the map, so starting one releases
                // the other's toggle and tells the page to end it.
                toolState("ID_ポイント移動", false);
                if (!MduMap::ChgLatlon(page, 0)) return false;
                lblMessage.setCaption("地図上の任意の場所をクリックした箇所の距離を表示します。(計測が完了したら［距離計測］を押して確定してください)");
                return MduMap::OpenMeasure(page);
            }
            lblMessage.setCaption("距離計測を終了しました。");
            return MduMap::CloseMeasure(page);
        }
        if (id == "ID_ポイント移動") {
            toolState("ID_距離計測", false);
            // Measuring is closed whether the tool was switched on or off, before the page gets
            // the new move mode.
            if (!MduMap::CloseMeasure(page)) return false;
            return MduMap::ChgLatlon(page, toolPressed(id) ? 1 : 0);
        }
        if (id == "ID_選択地に移動") {
            if (SpdList.MaxRows() < 1) return true;
            if (!MduMap::SetZoom(page, 17) || !center(active)) return false;
            toolState("ID_ﾚﾍﾞﾙ２", false);
            return true;
        }
        if (id == "ID_再表示") {
            // Row and zoom are noted before the layers are rebuilt, so that both can be restored
            // afterwards.
            const int remembered = active;
            // Must come before the next line, which reads the zoom from the page's field boxZoom.
            // A field without a usable number gives 0.
            MduMap::GetMapScale(page);
            const long zoom = text::wholeNumber<long>(QvGlobal::LeadingNumber(page.field("boxZoom"))).value_or(0);
            if (!fTimerTimer(0)) return false;
            pump();
            if (SpdList.MaxRows() >= 1) {
                SpdList.setActiveCell(1, remembered);
                ShowRowProperties(remembered);
                // Goes through a level other than the noted one, so the return to it is a real
                // change of zoom. From 17 the way is 16 and back to 17; from 15 it is 17 and back
                // to 15.
                if (!MduMap::SetZoom(page, zoom == 17 ? 16 : 17) || !center(remembered)) return false;
                if (zoom > 0) return MduMap::SetZoom(page, zoom);
            }
            return true;
        }
        if (id == "ID_Google" || id == "ID_Kokudo") {
            // Covers the empty list, where active is 1 and MaxRows is 0.
            if (active < 1 || active > SpdList.MaxRows()) return true;
            const std::string lat = GetGridText(SpdList, active, 26), lon = GetGridText(SpdList, active, 27);
            const std::string address =
                GetGridText(SpdList, active, 9) + GetGridText(SpdList, active, 10) + GetGridText(SpdList, active, 12);
            const bool has = !lat.empty() && !lon.empty();
            if (!has && address.empty()) return true;
            // The position is joined in the form its receiver needs: "35.6,+139.7" follows "q=",
            // and "35.6&lon=139.7" follows "lat=". With either coordinate missing it is passed
            // empty and the address is used.
            if (id == "ID_Google") OpenGoogleMap(has ? lat + ",+" + lon : "", address);
            else OpenTileMap(has ? lat + "&lon=" + lon : "", address);
            return true;
        }
        if (id == "ID_ゼンリン地図") {
            OpenZenrinMap();
            return true;
        }
        if (id == "ID_OpenStreetMapについて") {
            OpenOsmAttribution();
            return true;
        }
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

// False means that the lookup or a page call failed. An answer other than OK, or one without
// coordinates, leaves the map where it is and returns true.
bool FrmMapDisp::fMoveTodofuken(const std::string& strAddress) {
    std::string lat, lon, status;
    if (!MduMap::GeocodeRaw(strAddress, lat, lon, status)) return false;
    if (status != "OK" || lat.empty() || lon.empty()) return true;
    return MduMap::SetMapCenter(WebKokudo, lat, lon) && MduMap::SetZoom(WebKokudo, 17);
}

bool FrmMapDisp::fPrint() { return maps::ui::PrintMapAsChosen(WebKokudo, "位置表示"); }

namespace {
void openAddress(const std::string& address) {
    if (address.empty()) return;
    shell::openWithDesktop(address);
}
// Added only behind an address text; a position is sent without it.
const char* const kAddressTail = "&lr=lang_ja&um=1&ie=UTF-8&sa=N&tab=wl&z=20";
}  // namespace

void FrmMapDisp::OpenGoogleMap(const std::string& position, const std::string& address) {
    const std::string base = MduMap::WebServiceAddress("GoogleMap", "https://www.google.co.jp/maps");
    // The address is encoded because it may hold characters that would break the query. The
    // position is put in as given, since the command has already shaped it for the query.
    openAddress(base + "?hl=ja&q=" + (!position.empty() ? position : MduMap::EncodeUriComponent(address) + kAddressTail));
}

// There is no built-in address for this service, so nothing opens until one is set.
void FrmMapDisp::OpenTileMap(const std::string& position, const std::string& address) {
    const std::string base = MduMap::WebServiceAddress("ZenrinMap", "");
    if (base.empty()) return;
    openAddress(base + "?lat=" + (!position.empty() ? position : MduMap::EncodeUriComponent(address) + kAddressTail));
}

void FrmMapDisp::OpenZenrinMap() {
    const std::string base = MduMap::WebServiceAddress("ZenrinMap", "");
    if (!base.empty()) openAddress(base + "?lat=");
}

void FrmMapDisp::OpenOsmAttribution() {
    openAddress(MduMap::WebServiceAddress("OsmAbout", "https://www.openstreetmap.org/copyright"));
}

// ------------------------------------------------------------------ small operations

std::string FrmMapDisp::JoinCaseLabel(const std::string& name, const std::string& number1, const std::string& number2) {
    // A "0" counts as no number. "東京", "12", "3" gives "東京 12-3", and "東京", "12", "0" gives
    // "東京-12". The result is also the marker's id on the page, so a change of format has to reach
    // the layer files as well as the lookups.
    const std::string a = number1 == "0" ? std::string() : number1;
    const std::string b = number2 == "0" ? std::string() : number2;
    if (!a.empty() && !b.empty()) return name + " " + a + "-" + b;
    if (!a.empty()) return name + "-" + a;
    if (!b.empty()) return name + "-" + b;
    return name;
}

std::string FrmMapDisp::GetLayerXmlPath(const std::string& folder, const std::string& mainKey, const std::string& layer) {
    // Folder "Xml", key "FrmMapDisp" and layer "公示地" give Xml/FrmMapDisp_公示地.xml under the map
    // folder.
    return MapFolder() + "/" + folder + "/" + mainKey + "_" + layer + ".xml";
}

std::string FrmMapDisp::ReadMapIni(const std::string& section, const std::string& key, const std::string& file) {
    return QvGlobal::ReadIni(section, key, file);
}

void FrmMapDisp::WriteMapIni(const std::string& section, const std::string& key, const std::string& file,
                             const std::string& value) {
    QvGlobal::WriteIni(section, key, file, value);
}

std::string FrmMapDisp::fStringCurrencyFormat(const std::string& strVal, const std::string& szTani) {
    // An empty text or exactly "0" prints as blank. "1234567" becomes "1,234,567円", or ends in
    // szTani when a unit is given.
    if (strVal.empty() || strVal == "0") return {};
    return PRINT_V7::FormatPattern(dao::vbVal(strVal), "###,###,###,##0") + (szTani.empty() ? "円" : szTani);
}

std::string FrmMapDisp::fStringNumberFormat(const std::string& strVal, const std::string& strformat) {
    // Blank for anything with the value 0, including text that does not start with a number.
    if (strVal.empty() || dao::vbVal(strVal) == 0) return {};
    return PRINT_V7::FormatPattern(dao::vbVal(strVal), strformat);
}

MduMap::KmlItem FrmMapDisp::fNewNode(const std::string& strKey, const std::string& strName, std::string& strValue,
                                     const std::string& strFlg) {
    // The item takes strValue before the next line changes it. The caller's variable then comes
    // back with a full-width space in front, so the order matters.
    MduMap::KmlItem item{strKey, strName, strValue, strFlg};
    strValue = "　" + strValue;
    return item;
}

// Returns the text itself when it is not zero, so its spelling is kept; "0" and an empty text both
// give blank.
std::string FrmMapDisp::BlankIfZero(const std::string& value) { return dao::vbVal(value) == 0 ? std::string() : value; }

std::string FrmMapDisp::GetGridText(forms::Grid& grid, int row, int col) {
    // Row 0 can be read, which gives a column's header, although SetGridText refuses to write
    // there. Outside the grid the answer is an empty text, so callers need no check of their own.
    if (row < 0 || row > grid.MaxRows() || col < 1 || col > grid.MaxCols()) return {};
    return grid.GetText(col, row);
}

bool FrmMapDisp::SetGridText(forms::Grid& grid, int row, int col, const std::string& value) {
    if (row < 1 || row > grid.MaxRows() || col < 1 || col > grid.MaxCols()) return false;
    grid.SetText(col, row, value);
    return true;
}

bool FrmMapDisp::SetGridForeColor(forms::Grid& grid, int row, int col, long color) {
    if (row < 1 || row > grid.MaxRows()) return false;
    // Column -1 colours the whole row, which is how MoveCaseSlotMark uses it.
    grid.setCol(col);
    grid.setRow(row);
    grid.setForeColor(color);
    return true;
}

bool FrmMapDisp::DeleteGridRow(forms::Grid& grid, int row) {
    if (row < 1 || row > grid.MaxRows()) return false;
    // Moves the text of each later row up by one and then drops the last row. Deleting row 2 of 4
    // copies 3 to 2 and 4 to 3, and leaves three rows. For the last row nothing is copied.
    for (int r = row; r < grid.MaxRows(); ++r)
        for (int c = 1; c <= grid.MaxCols(); ++c) grid.SetText(c, r, grid.GetText(c, r + 1));
    grid.setMaxRows(grid.MaxRows() - 1);
    return true;
}

}  // namespace maps::ui
