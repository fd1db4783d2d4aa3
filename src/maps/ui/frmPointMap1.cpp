// frmPointMap1: the window, its opening, the kinds and their options, the subject's inputs and the
// results handed to the caller.
#include "maps/ui/frmPointMap1.h"

#include <cstdio>

#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/grid/kelmar_controls.h"
#include "maps/address.h"
#include "maps/geocode.h"
#include "maps/map_page.h"
#include "maps/map_tiles.h"
#include "maps/ui/FrmMapCapture.h"
#include "maps/ui/FrmMapDisp.h"
#include "masters/lookups.h"
#include "masters/pickers.h"
#include "platform/dao/val.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/profile/user_settings.h"
#include "platform/text/decimal_text.h"

namespace maps::ui {

namespace {

// This is the order of the drop-down list. Each name is also looked up in kNearestDefaults and
// forms a settings section, such as frmPointMap1バス停, so a renamed kind would get the その他 defaults
// and lose its saved settings.
const char* const kNearestKinds[] = {"駅", "バス停", "公共施設", "商業施設", "その他", "圏域の中心", "幹線道路", "空港"};

// What a kind starts with: radius, travel, the facility frame and the facility boxes 5-10
// (空港, 役所, 高速ＩＣ, 小学校, 百貨店, スーパー).
struct NearestKindDefaults {
    const char* kind;
    const char* radius;
    bool walk;
    bool frame;
    // Entry i belongs to Check1[5 + i]: 公共施設 has positions 1, 2 and 3 set, which ticks boxes 6, 7
    // and 8.
    bool facility[6];
};
const NearestKindDefaults kNearestDefaults[] = {
    {"駅", "3000", false, false, {false, false, false, false, false, false}},
    {"バス停", "1000", true, false, {false, false, false, false, false, false}},
    {"公共施設", "1000", false, true, {false, true, true, true, false, false}},
    {"商業施設", "1000", false, true, {false, false, false, false, true, true}},
    {"圏域の中心", "1000", false, true, {false, false, false, false, true, false}},
    {"幹線道路", "5000", false, true, {false, false, true, false, false, false}},
    {"空港", "5000", false, true, {true, false, false, false, false, false}},
    {"その他", "1000", false, true, {false, true, true, true, true, true}},
};
const NearestKindDefaults& nearestDefaultsOf(const std::string& kind) {
    for (const auto& d : kNearestDefaults)
        if (kind == d.kind) return d;
    // An unknown kind gets the last row, so その他 has to stay at the end of the table.
    return kNearestDefaults[std::size(kNearestDefaults) - 1];
}

const char* const kWalkRadii[] = {"500", "1000", "1500", "2000", "3000", "4000", "5000"};
const char* const kCarRadii[] = {"1000", "2000", "3000", "5000", "10000", "15000", "20000", "25000", "30000"};

std::string nearestNumberText(double v, int decimals) {
    return text::FixedDecimals(v, decimals);
}

std::string nearestIndexKey(const char* name, int index) { return std::string(name) + "(" + std::to_string(index) + ")"; }

// The point tool's folder when no setting names one: beside the per-user settings.
std::string nearestDefaultToolFolder() {
    // Without a settings folder the result is empty, and ShowInputError then asks for the tool's
    // place unless a setting names one.
    const std::string settings = profile::userSettingsFolder();
    return settings.empty() ? std::string() : settings + "/DuZovuzUre";
}

}  // namespace

// Builds the controls once, before any search is known. Fields are locked and the position buttons
// hidden here; ReadLastInputs opens them for mode 1. There is no kind yet, so its headings,
// defaults and saved options are left to SetupForKind.
frmPointMap1::frmPointMap1() : Form("frmPointMap1", "最寄駅・最寄バス停") {
    setSize(17400, 11000);
    auto& t = ssToolBars;
    t.addTool("ID_戻る", "戻る");
    t.addTool("ID_ポイント追加", "新規ポイント追加");
    t.addTool("ID_ポイント削除", "ポイント削除");
    t.addTool("ID_距離計測", "距離計測");
    t.addTool("ID_ポイント移動", "ポイント移動");
    t.addTool("ID_評価書に代入", "評価書に代入して戻る");
    t.addMenu("ID_ファイル", "ファイル(&F)", {"ID_評価書に代入", "", "ID_戻る"});
    t.addMenu("ID_編集", "編集(&E)", {"ID_ポイント追加", "ID_ポイント削除"});
    t.addMenu("ID_ﾂｰﾙ", "ﾂｰﾙ(&T)", {"ID_距離計測", "ID_ポイント移動"});
    t.addBand("menu", {"ID_ファイル", "ID_編集", "ID_ﾂｰﾙ"}, true);
    t.addBand("ToolBar1", {"ID_戻る", "", "ID_ポイント追加", "", "ID_ポイント削除"});
    // Listed in the menus without an action.
    for (const char* id : {"ID_距離計測", "ID_ポイント移動", "ID_評価書に代入"}) t.setToolEnabled(id, false);
    t.onCommand = [this](const std::string& id) { fssToolBarsToolClick(id); };

    ImNumber1.add(2).setFormat("#0");
    ImNumber1.add(3).setFormat("####0");
    ImText1.add(0);
    ImText1.add(1);
    ImText2.add(0);
    ImNumber2.add(0).setFormat("##0.0000000");
    ImNumber2.add(1).setFormat("##0.0000000");
    Combo1.add(0).setStyle(2);
    cmdCalc.setCaption("最寄再検索");
    CSCmdTool.add(0).setCaption("位置取得");
    CSCmdTool.add(1).setCaption("座標移動");
    for (int i : {2, 3}) ImNumber1[i].setLocked(true);
    ImText1[0].setLocked(true);
    ImText2[0].setLocked(true);
    for (auto& b : CSCmdTool) b.setVisible(false);
    buildSettingsPanel();
    buildGrid();
    List1.setVisible(false);
    List1.setBackColor(masters::kTeal);

    // A new code or address clears the position through subjectChanged, so the coordinates of the
    // former place cannot stay beside a new address.
    ImNumber1.onChange([this](int) { subjectChanged(); });
    ImText2.onChange([this](int) { subjectChanged(); });
    // Only mode 1 offers the lists; the prefecture field is owner 102 and the municipality field
    // 103.
    ImNumber1.onGotFocus([this](int i) {
        if (mode_ == 1) showPicker(i == 2 ? 102 : 103);
    });
    for (auto* f : std::initializer_list<forms::Control*>{&ImText2[0], &ImNumber2[0], &ImNumber2[1]})
        f->onGotFocus = [this] {
            List1.setVisible(false);
            listOwner_ = -1;
        };
    List1.onClick = [this] { pickerChosen(); };
    Combo3.onClick = [this] {
        if (!settingUp_) onKindChosen();
    };
    Combo2.onChange([this](int) { onRadiusChanged(); });
    Combo2.onClick([this](int) { onRadiusChanged(); });
    Combo1.onClick([this](int) {
        if (!settingUp_) SortResults();
    });
    // Only 0 and 1 are means of travel; options 2 to 5 carry the route priority, which changes
    // nothing else in the window.
    Option1.onClick([this](int i) {
        if (!settingUp_ && (i == 0 || i == 1)) onTravelChosen(i == 0);
    });
    cmdCalc.onClick = [this] { RunSearch(); };
    CSCmdTool.onClick([this](int i) {
        if (i == 0) FetchPointLatLon();
        else PickPosition();
    });
    cmdFolder.onClick([this](int) {
        const std::string start = QvGlobal::FolderExists(ImText1[1].text()) ? ImText1[1].text() : std::string();
        const std::string chosen = QvGlobal::BrowseFolderFrom(this, "DuZovuzUreの場所", start, 1);
        // An empty answer keeps the old folder. A new one may show or hide the tool column and can
        // settle the error line.
        if (!chosen.empty()) {
            ImText1[1].setText(chosen);
            vaSpread1.setColHiddenAt(kColTool, !PointToolConfigured());
            ShowInputError();
        }
    });
    WebKokudo.onDocumentComplete = [this](const std::string& file) { onPageLoaded(file); };
    onActivate = [this] { onFirstActivate(); };
    // Closing the window counts as leaving without a result, yet the options are still saved.
    onQueryUnload = [this](bool&, int) {
        SaveSearchSettings();
        result_ = false;
    };
    layoutWindow();
}

// Defined here, where Geocoder is a complete type, which the unique_ptr needs in order to delete
// it.
frmPointMap1::~frmPointMap1() = default;

MduMap::Geocoder& frmPointMap1::geocoder() {
    // Made at the first lookup and then kept by the window, so a window that never looks up an
    // address has none.
    if (!geocoder_) geocoder_ = std::make_unique<MduMap::Geocoder>();
    return *geocoder_;
}

void frmPointMap1::buildSettingsPanel() {
    Combo3.setStyle(2);
    Combo3.setEnabled(false);
    Combo2.add(0).setStyle(0);
    Frame1.add(0).setCaption("移動手段");
    Frame1.add(1).setCaption("優先経路");
    Frame1.add(2).setCaption("施設");
    // The pairs stand in creation order, but the number is what counts: it is the index in the
    // Option1(i) keys of the settings file and in the layout, so renumbering would misread saved
    // settings. Options 0 and 1 go in the travel frame, 2 to 5 in the route frame.
    const std::pair<int, const char*> options[] = {{1, "車"}, {0, "徒歩"}, {5, "屋根のある道を優先"}, {4, "楽な道を優先"},
                                                   {3, "距離優先"}, {2, "時間優先"}};
    for (const auto& [i, caption] : options) {
        auto& o = Option1.add(i);
        o.setCaption(caption);
        o.setParent(&Frame1[i <= 1 ? 0 : 1]);
    }
    const std::pair<int, const char*> checks[] = {{0, "有料道路を使用しない"}, {1, "直進優先"}, {2, "ZiZuduVaz検索のみ"},
                                                  {3, "同一市区町村のみ検索"}, {4, "スタートとゴールを逆にする"},
                                                  {5, "空港"}, {6, "役所"}, {7, "高速ＩＣ"}, {8, "小学校"},
                                                  {9, "百貨店"}, {10, "スーパー"}};
    for (const auto& [i, caption] : checks) {
        auto& c = Check1.add(i);
        c.setCaption(caption);
        if (i <= 1) c.setParent(&Frame1[1]);
        else if (i >= 5) c.setParent(&Frame1[2]);
    }
    cmdFolder.add(0).setCaption("参照");
    lblErrMsg.setForeColor(0x0000FF);
    lblErrMsg.setVisible(false);
}

void frmPointMap1::buildGrid() {
    auto& g = vaSpread1;
    g.setMaxCols(17);
    g.setMaxRows(0);
    static const char* const kHeads[] = {"項目",   "評価書へ代入", "変更",   "F_CODE", "路線名", "駅",
                                         "施設名２", "所在",        "道路距離", "直線距離", "緯度",  "経度",
                                         "県",     "市区町村",     "DuZovuzUre", "Google", "DuZovuzUre"};
    static const double kWidths[] = {4, 10, 6, 6, 16, 18, 12, 26, 9, 9, 11, 12, 4, 7, 9, 7, 9};
    for (int c = 1; c <= 17; ++c) {
        g.SetText(c, 0, kHeads[c - 1]);
        g.setColWidth(c, kWidths[c - 1]);
    }
    // Row -1 addresses the entire column. All 17 columns are locked first and the button columns
    // unlocked afterwards; the other way round the buttons would end up locked too.
    g.setCol(1);
    g.setCol2(17);
    g.setRow(-1);
    g.setBlockMode(true);
    g.setLock(true);
    g.setBlockMode(false);
    for (int c : {kColTake, kColChange, kColGoogle, kColTool}) {
        g.setCol(c);
        g.setRow(-1);
        g.setCellType(forms::CellTypeButton);
        g.setTypeButtonText(c == kColTake ? "評価書へ代入" : c == kColChange ? "変更" : c == kColGoogle ? "Google" : "起動");
        g.setLock(false);
    }
    // Positions keep seven decimals, like the ImNumber2 boxes; codes and distances are whole, and
    // thousands separators go to the two distances only.
    for (const auto& [c, places] : {std::pair{kColCode, 0}, std::pair{kColRoad, 0}, std::pair{kColStraight, 0},
                                    std::pair{kColLat, 7}, std::pair{kColLon, 7}, std::pair{kColPref, 0},
                                    std::pair{kColCity, 0}}) {
        g.setCol(c);
        g.setRow(-1);
        g.setCellType(forms::CellTypeNumber);
        g.setTypeFloatDecimalPlaces(places);
        g.setTypeFloatSeparator(c == kColRoad || c == kColStraight);
    }
    g.setCol(kColOwn);
    g.setRow(-1);
    g.setTypeHAlign(2);
    // The tool column starts hidden and appears once PointToolConfigured reports true, which
    // SetupForKind and the folder button check.
    for (int c : {kColItem, kColCode, kColTool}) g.setColHiddenAt(c, true);
    g.setOperationMode(0);
    g.onButtonClicked = [this](int col, int row, bool) { onGridButton(col, row); };
    // Moves within a row and moves to no row are ignored, so onRowChange runs here only for a
    // different data row.
    g.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        if (newRow > 0 && newRow != row) onRowChange(newRow);
    };
}

void frmPointMap1::layoutWindow() {
    row({&ssToolBars});
    field("県ｺｰﾄﾞ", {&ImNumber1[2], "市区町村ｺｰﾄﾞ", &ImNumber1[3], &ImText1[0], "所在", forms::grow(ImText2[0])}, &SSPanelTop);
    field("Y座標緯度", {&ImNumber2[0], "Ｘ座標経度", &ImNumber2[1], &CSCmdTool[0], &CSCmdTool[1], "表示順 ：", &Combo1[0],
                        &cmdCalc, forms::stretch()},
          &SSPanelTop);
    row({&SSPanelTop});
    field("検索種類", {&Combo3}, &SSPanel1);
    field("範囲約：", {&Combo2[0], "ｍ"}, &SSPanel1);
    row({&Check1[4]}, &SSPanel1);
    row({&Option1[1], &Option1[0]}, &Frame1[0]);
    row({"徒歩の場合は5000m以上は検出されません。"}, &Frame1[0]);
    row({&Frame1[0]}, &SSPanel1);
    row({&Option1[3], &Option1[2]}, &Frame1[1]);
    row({&Option1[4], &Option1[5]}, &Frame1[1]);
    row({&Check1[1], &Check1[0]}, &Frame1[1]);
    row({&Frame1[1]}, &SSPanel1);
    row({&Check1[6], &Check1[7], &Check1[8]}, &Frame1[2]);
    row({&Check1[9], &Check1[10], &Check1[5]}, &Frame1[2]);
    row({&Frame1[2]}, &SSPanel1);
    row({&Check1[2]}, &SSPanel1);
    row({&Check1[3]}, &SSPanel1);
    field("DuZovuzUreの場所：", {forms::grow(ImText1[1]), &cmdFolder[0]}, &SSPanel1);
    row({&lblErrMsg}, &SSPanel1);
    row(std::vector<forms::LayoutItem>{forms::grow(WebKokudo)}, &PanelResult, true);
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1)}, &PanelResult, true);
    SSSplitterMain.addPane(SSPanel1, 4800);
    SSSplitterMain.addPane(PanelResult, 12000);
    row(std::vector<forms::LayoutItem>{forms::grow(SSSplitterMain)}, nullptr, true);
    List1.setGeometry(90, 495, 1500, 6000);
}

// ------------------------------------------------------------------ opening

bool frmPointMap1::ShowNearestSearch(const std::string& kind, double prefectureCode, double cityCode,
                                     const std::string& address, double latitude, double longitude, int mode) {
    // Show is modal, so result_ is read after the window has been hidden or closed; TakeResult
    // sets it on Yes. The caller can then read the chosen row with the Select functions.
    PrepareSearch(kind, prefectureCode, cityCode, address, latitude, longitude, mode);
    Show(true);
    return result_;
}

// Resets the state of the previous use and fills the window for a new search. settingUp_ stays set
// until the kind is set up, so filling the fields does not set off subjectChanged or the option
// handlers. In mode 1 the saved inputs replace the caller's, mode 2 only lets the user change the
// kind, and other modes leave the kind box as it was.
void frmPointMap1::PrepareSearch(const std::string& kind, double prefectureCode, double cityCode,
                                 const std::string& address, double latitude, double longitude, int mode) {
    result_ = false;
    mode_ = mode;
    activated_ = false;
    mapShown_ = false;
    highlighted_ = 0;
    settingUp_ = true;
    ImNumber1[2].setValue(prefectureCode);
    ImNumber1[3].setValue(cityCode);
    ImText1[0].setText(KELMAR::GetMunicipalityField(prefectureCode, cityCode, "印刷内容"));
    ImText2[0].setText(address);
    // The position last: a change of the codes or the address clears it.
    ImNumber2[0].setValue(latitude);
    ImNumber2[1].setValue(longitude);
    // An empty kind means 駅. It must be settled before ReadLastInputs, whose section name contains
    // it.
    kind_ = kind.empty() ? "駅" : kind;
    if (mode == 1) {
        ReadLastInputs();
    } else if (mode == 2) {
        Combo3.setEnabled(true);
    }
    Combo3.Clear();
    for (const char* k : kNearestKinds) Combo3.AddItem(k);
    Combo3.setText(kind_);
    SetupForKind();
    settingUp_ = false;
    ShowBlankPage("");
    const std::string page = FrmMapDisp::MapFolder() + "/index_capture.html";
    if (QvGlobal::FileExists(page)) {
        WebKokudo.setTileSource(MduMap::MapTileSource());
        WebKokudo.navigate(page);
    }
}

// Each non-empty key replaces the caller's value by itself, so a partly filled section mixes saved
// and passed values. The window then works alone: codes and address can be edited, the position
// buttons show, and the column that hands a result to the valuation is hidden.
void frmPointMap1::ReadLastInputs() {
    const std::string file = SettingsPath(), section = "frmPointMap1" + kind_;
    auto read = [&](const char* key) { return QvGlobal::ReadIni(section, key, file); };
    if (!read("ImNumber1(2)").empty()) ImNumber1[2].setValue(QvGlobal::LeadingNumber(read("ImNumber1(2)")));
    if (!read("ImNumber1(3)").empty()) ImNumber1[3].setValue(QvGlobal::LeadingNumber(read("ImNumber1(3)")));
    if (!read("ImText1(0)").empty()) ImText1[0].setText(read("ImText1(0)"));
    if (!read("ImText2(0)").empty()) ImText2[0].setText(read("ImText2(0)"));
    if (!read("ImNumber2(0)").empty()) ImNumber2[0].setValue(QvGlobal::LeadingNumber(read("ImNumber2(0)")));
    if (!read("ImNumber2(1)").empty()) ImNumber2[1].setValue(QvGlobal::LeadingNumber(read("ImNumber2(1)")));
    Combo3.setEnabled(true);
    for (int i : {2, 3}) ImNumber1[i].setLocked(false);
    ImText2[0].setLocked(false);
    vaSpread1.setColHiddenAt(kColTake, true);
    for (auto& b : CSCmdTool) b.setVisible(true);
}

void frmPointMap1::onFirstActivate() {
    if (activated_) return;
    // Set before the search, so an activation arriving while it runs returns above. PrepareSearch
    // clears it, which gives each opening one automatic search. Without a full position the focus
    // goes to the prefecture code instead, and in mode 1 that opens its list.
    activated_ = true;
    if (ImNumber2[0].value() != 0 && ImNumber2[1].value() != 0) RunSearch();
    else if (ImNumber1[2].visibleOnForm() && ImNumber1[2].enabled()) ImNumber1[2].setFocus();
}

void frmPointMap1::subjectChanged() {
    if (settingUp_) return;
    // Another place: the position must be found again.
    ImNumber2[0].setValue(0.0);
    ImNumber2[1].setValue(0.0);
}

// ------------------------------------------------------------------ kinds and options

void frmPointMap1::onKindChosen() {
    const std::string k = Combo3.text();
    // Picking the same kind again would otherwise throw away the results and the current options.
    if (k.empty() || k == kind_) return;
    kind_ = k;
    settingUp_ = true;
    SetupForKind();
    settingUp_ = false;
}

void frmPointMap1::SetupForKind() {
    // The old flag value is restored at the end instead of plain false, because PrepareSearch and
    // onKindChosen call this while still setting up; false would let events through before they
    // finish. The other methods with a keep variable do the same.
    const bool keep = settingUp_;
    settingUp_ = true;
    setCaption(kind_ + "検索");
    auto& g = vaSpread1;
    if (kind_ == "駅") {
        g.SetText(kColLine, 0, "路線名(\"線\"なし)");
        g.SetText(kColName, 0, "駅");
        g.SetText(kColName2, 0, "駅２");
        g.setColHiddenAt(kColLine, false);
    } else {
        g.setColHiddenAt(kColLine, true);
        g.SetText(kColName, 0, kind_ == "バス停" ? "バス停" : "施設名");
        g.SetText(kColName2, 0, kind_ == "バス停" ? "バス停２" : "施設名２");
    }
    // The sort choices are the headings of the visible columns from name to straight distance, so
    // the headings above must be set first, and ApplyKindDefaults, which selects 道路距離, must come
    // afterwards.
    Combo1[0].Clear();
    for (int c = kColName; c <= kColStraight; ++c)
        if (!g.colHidden(c) && !g.GetText(c, 0).empty()) Combo1[0].AddItem(g.GetText(c, 0));
    // The kind's defaults go in first and the saved settings over them, so a kind that was never
    // saved keeps its defaults. The radius list is rebuilt last, when the means of travel is
    // settled.
    ApplyKindDefaults();
    ReadWindowSettings();
    RefillRadiusList();
    vaSpread1.setColHiddenAt(kColTool, !PointToolConfigured());
    settingUp_ = keep;
    ShowInputError();
}

void frmPointMap1::ApplyKindDefaults() {
    ImText1[1].setText(profile::getUserSetting("Tovalen", "DuZovuzUre", "AppPath", nearestDefaultToolFolder()));
    vaSpread1.setMaxRows(0);
    highlighted_ = 0;
    Check1[4].setValue(0);
    const NearestKindDefaults& d = nearestDefaultsOf(kind_);
    Option1[d.walk ? 0 : 1].setValue(true);
    Option1[3].setValue(true);
    Check1[0].setValue(1);
    for (int i : {1, 2, 3}) Check1[i].setValue(0);
    for (int i = 0; i < 6; ++i) Check1[5 + i].setValue(d.facility[i] ? 1 : 0);
    Frame1[2].setVisible(d.frame);
    // This rebuilds the radius list around whatever text the former kind left, so the new kind's
    // own radius is put in after it.
    onTravelChosen(d.walk);
    Combo2[0].setText(CapWalkRadius(d.radius, d.walk));
    vaSpread1.setMaxRows(0);
    Combo1[0].setText("道路距離");
}

// The zoom and the tool folder are shared by all kinds under frmPointMap1; the other keys are kept
// per kind. A missing key leaves the default in place, and the zoom then starts at 12.
void frmPointMap1::ReadWindowSettings() {
    const std::string file = SettingsPath();
    const std::string z = QvGlobal::ReadIni("frmPointMap1", "Zoom", file);
    zoom_ = z.empty() ? "12" : z;
    const std::string folder = QvGlobal::ReadIni("frmPointMap1", "DuZovuzUrePath", file);
    if (!folder.empty()) ImText1[1].setText(folder);
    const std::string section = "frmPointMap1" + kind_;
    const std::string radius = QvGlobal::ReadIni(section, "Combo2(0)", file);
    for (int i = 0; i <= 5; ++i) {
        const std::string v = QvGlobal::ReadIni(section, nearestIndexKey("Option1", i), file);
        // Only a stored 1 acts: option buttons of one frame exclude one another, so ticking it
        // releases the default and the stored zeros need no handling.
        if (!v.empty() && QvGlobal::LeadingNumber(v) == 1) Option1[i].setValue(true);
    }
    for (int i = 0; i <= 10; ++i) {
        const std::string v = QvGlobal::ReadIni(section, nearestIndexKey("Check1", i), file);
        if (!v.empty()) Check1[i].setValue(QvGlobal::LeadingInt(v));
    }
    // The options are restored by now, and the means of travel decides which of them are enabled.
    // The call may also change the radius, so the saved one is put in after it.
    onTravelChosen(walking());
    if (!radius.empty()) Combo2[0].setText(CapWalkRadius(radius, walking()));
    const std::string order = QvGlobal::ReadIni(section, "Combo1(0)", file);
    if (!order.empty()) {
        const int i = Combo1[0].findText(order);
        Combo1[0].setListIndex(i);
    }
}

// Writes only the section of the kind shown now. The subject's codes, address and position are
// added just in mode 1, so a search in another mode does not replace the inputs that
// ReadLastInputs brings back.
void frmPointMap1::SaveSearchSettings() {
    const std::string file = SettingsPath();
    QvGlobal::WriteIni("frmPointMap1", "Zoom", file, GetZoomLevel());
    QvGlobal::WriteIni("frmPointMap1", "DuZovuzUrePath", file, ImText1[1].text());
    const std::string section = "frmPointMap1" + kind_;
    QvGlobal::WriteIni(section, "Combo2(0)", file, Combo2[0].text());
    QvGlobal::WriteIni(section, "Combo1(0)", file, Combo1[0].text());
    for (int i = 0; i <= 10; ++i) QvGlobal::WriteIni(section, nearestIndexKey("Check1", i), file, std::to_string(Check1[i].value()));
    for (int i = 0; i <= 5; ++i)
        QvGlobal::WriteIni(section, nearestIndexKey("Option1", i), file, Option1[i].value() ? "1" : "0");
    if (mode_ == 1) {
        QvGlobal::WriteIni(section, "ImNumber1(2)", file, nearestNumberText(ImNumber1[2].value(), 0));
        QvGlobal::WriteIni(section, "ImNumber1(3)", file, nearestNumberText(ImNumber1[3].value(), 0));
        QvGlobal::WriteIni(section, "ImText1(0)", file, ImText1[0].text());
        QvGlobal::WriteIni(section, "ImText2(0)", file, ImText2[0].text());
        QvGlobal::WriteIni(section, "ImNumber2(0)", file, nearestNumberText(ImNumber2[0].value(), 7));
        QvGlobal::WriteIni(section, "ImNumber2(1)", file, nearestNumberText(ImNumber2[1].value(), 7));
    }
}

std::string frmPointMap1::SettingsPath() const {
    return QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "DuZovuzUre.ini";
}

bool frmPointMap1::walking() const { return Option1[0].value(); }

// Passing false asks for the number without the walking limit; onTravelChosen needs the raw value
// to notice one above 5000.
double frmPointMap1::radiusValue() const { return QvGlobal::LeadingNumber(CapWalkRadius(Combo2[0].text(), false)); }

bool frmPointMap1::isFacilityKind() const { return kind_ != "駅" && kind_ != "バス停"; }

void frmPointMap1::onTravelChosen(bool walk) {
    // Car: no walking preferences (距離優先 instead); walking: no car switches, at most 5000 m.
    for (int i : {4, 5}) Option1[i].setEnabled(walk);
    for (int i : {0, 1}) Check1[i].setEnabled(!walk);
    if (!walk && (Option1[4].value() || Option1[5].value())) Option1[3].setValue(true);
    const bool keep = settingUp_;
    settingUp_ = true;
    // A car radius of 20000 becomes 5000 on foot, which the walking list contains, so
    // RefillRadiusList can keep it instead of falling back to 500.
    if (walk && radiusValue() > 5000) Combo2[0].setText("5000");
    RefillRadiusList();
    settingUp_ = keep;
}

void frmPointMap1::RefillRadiusList() {
    const std::string remembered = Combo2[0].text();
    auto& c = Combo2[0];
    const bool keep = settingUp_;
    settingUp_ = true;
    c.Clear();
    if (walking())
        for (const char* r : kWalkRadii) c.AddItem(r);
    else
        for (const char* r : kCarRadii) c.AddItem(r);
    // Only a radius of the new list stays: another (typed, or a car radius on foot) gives way to the
    // list's first.
    const std::string t = CapWalkRadius(remembered, walking());
    // Going from foot to car, 3000 is in both lists and stays, while 500 is missing from the car
    // list and gives way to 1000.
    c.setText(c.findText(t) >= 0 ? t : std::string());
    if (c.text().empty() && c.ListCount() > 0) c.setText(c.List(0));
    settingUp_ = keep;
}

void frmPointMap1::onRadiusChanged() {
    if (settingUp_) return;
    // The flag stops the setText below from entering this handler again.
    settingUp_ = true;
    const std::string t = CapWalkRadius(Combo2[0].text(), walking());
    if (t != Combo2[0].text()) Combo2[0].setText(t);
    settingUp_ = false;
    ShowInputError();
}

// Shows the first that applies of three messages: no tool folder, no radius, no position. It does
// more than display: when the position is missing it looks the address up, which can take time and
// fills in the coordinates. That lookup is tried only when folder and radius are given.
void frmPointMap1::ShowInputError() {
    lblErrMsg.setVisible(false);
    std::string text;
    if (KELMAR::TrimBlanks(ImText1[1].text()).empty()) {
        text = "DuZovuzUreの場所を指定してください！";
    } else if (radiusValue() == 0) {
        text = "再検索の範囲を指定してください！";
    } else if (ImNumber2[0].value() == 0 || ImNumber2[1].value() == 0) {
        geocodeSubject();
        if (ImNumber2[0].value() == 0 || ImNumber2[1].value() == 0) text = "対象地の緯度経度が指定されていません。";
    }
    if (text.empty()) return;
    lblErrMsg.setCaption(text);
    lblErrMsg.setVisible(true);
}

// ------------------------------------------------------------------ the subject's position

void frmPointMap1::geocodeSubject() {
    const double p = ImNumber1[2].value(), c = ImNumber1[3].value();
    // Both codes are needed, since the names of the prefecture and the municipality go into the
    // address looked up.
    if (p == 0 || c == 0) return;
    const std::string address = MduMap::BuildGeocodeAddress(KELMAR::GetPrefectureName(p),
                                                            KELMAR::GetMunicipalityField(p, c, "印刷内容"), "", ImText2[0].text());
    std::string lat, lon, status;
    if (!GetIdoKeido(address, lat, lon, status)) return;
    // GetIdoKeido also returns true when nothing was found, so empty texts have to be caught here;
    // the old position then stays.
    if (lat.empty() || lon.empty()) return;
    const bool keep = settingUp_;
    settingUp_ = true;
    ImNumber2[0].setValue(dao::vbVal(lat));
    ImNumber2[1].setValue(dao::vbVal(lon));
    settingUp_ = keep;
}

// False means an empty address or a stopped geocoder. Any other outcome gives true, but the
// coordinates are filled only for Found, so a caller must test them as well.
bool frmPointMap1::GetIdoKeido(const std::string& address, std::string& latitude, std::string& longitude,
                               std::string& status) {
    latitude.clear();
    longitude.clear();
    status.clear();
    if (address.empty()) return false;
    // The geocoder rests after a position (100 ms) and after a rate limit (31 x 200 ms).
    const MduMap::GeocodeResult r = geocoder().lookup(address);
    status = r.status;
    if (r.outcome == MduMap::GeocodeOutcome::Found) {
        latitude = r.latitude;
        longitude = r.longitude;
    }
    return r.outcome != MduMap::GeocodeOutcome::Stopped;
}

// Looks the address up even when a position is present, unlike ShowInputError. A lookup without a
// result leaves the old coordinates.
void frmPointMap1::FetchPointLatLon() {
    const bool keep = settingUp_;
    geocodeSubject();
    settingUp_ = keep;
    ShowInputError();
}

void frmPointMap1::PickPosition() {
    FrmMapCapture& w = FrmMapCapture::open("FrmMapCapture");
    w.searchPoint = {ImText2[0].text(), ImNumber2[0].value(), ImNumber2[1].value(), ImNumber1[2].value(),
                     ImNumber1[3].value()};
    w.Disp(*this, "", 0, "", "", "", "", 0);
    const double lat = w.pu_lat, lon = w.pu_lon;
    if (w.isLoaded()) w.Unload();
    if (lat == 0 || lon == 0) return;
    settingUp_ = true;
    ImNumber2[0].setValue(lat);
    if (lon > 0) ImNumber2[1].setValue(lon);
    settingUp_ = false;
    RunSearch();
}

// ------------------------------------------------------------------ pickers (standalone mode)

void frmPointMap1::showPicker(int owner) {
    if (listOwner_ == owner && List1.visible()) return;
    listOwner_ = owner;
    const std::string folder = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder);
    if (owner == 102) {
        List1.setGeometry(90, 495, 1500, 6000);
        KELMAR::FillPickerList(List1, folder + "MST_002.MDB", 2, 8);
        const double def = QvGlobal::LeadingNumber(core::openFile().DefaultPrefectureCode);
        // With no prefecture entered yet, the open file's default code is marked in the list; each
        // line's code is taken from its last five bytes for the comparison.
        if (ImNumber1[2].value() == 0 && def != 0)
            for (int i = 0; i < List1.ListCount(); ++i)
                if (QvGlobal::LeadingNumber(List1.List(i).substr(List1.List(i).size() >= 5 ? List1.List(i).size() - 5 : 0)) == def)
                    List1.setListIndex(i);
    } else {
        List1.setGeometry(450, 495, 1500, 6000);
        char file[32];
        // Municipalities have one database per prefecture, with the code padded to two digits: 1
        // opens MST_003_01.MDB and 13 opens MST_003_13.MDB.
        std::snprintf(file, sizeof file, "MST_003_%02d.MDB", static_cast<int>(ImNumber1[2].value()));
        KELMAR::FillPickerList(List1, folder + file, 2, 20);
    }
    List1.setVisible(true);
}

void frmPointMap1::pickerChosen() {
    if (List1.ListIndex() < 0 || listOwner_ < 0) return;
    const std::string line = List1.List(List1.ListIndex());
    // The code stands at the end of the line, in its last five bytes; a shorter line is read
    // whole.
    const double code = QvGlobal::LeadingNumber(line.size() >= 5 ? line.substr(line.size() - 5) : line);
    if (listOwner_ == 102) {
        ImNumber1[2].setValue(code);
        // The list is hidden before the focus moves: in mode 1 the municipality field opens its
        // own list on focus, which a later hide would close again.
        List1.setVisible(false);
        listOwner_ = -1;
        ImNumber1[3].setFocus();
    } else if (listOwner_ == 103) {
        ImNumber1[3].setValue(code);
        // The name is taken from the first ten Shift-JIS bytes, room for five full-width
        // characters, and loses its surrounding blanks.
        ImText1[0].setText(KELMAR::TrimBlanks(QvGlobal::MidSjisBytes(line, 1, 10)));
        List1.setVisible(false);
        listOwner_ = -1;
        ImText2[0].setFocus();
    }
}

// ------------------------------------------------------------------ results

int frmPointMap1::activeRow() const {
    // 0 stands for no row, which covers an empty grid and the heading row.
    const int r = vaSpread1.ActiveRow();
    return r >= 1 && r <= vaSpread1.MaxRows() ? r : 0;
}

// Gives a row counted from 1, or 0 for none. A single result needs no selection; with several the
// active row counts.
double frmPointMap1::SelectRow() {
    if (vaSpread1.MaxRows() == 0) return 0;
    if (vaSpread1.MaxRows() == 1) return 1;
    return activeRow();
}
std::string frmPointMap1::SelectName() {
    const int r = static_cast<int>(SelectRow());
    return r == 0 ? std::string() : cell(r, kColName);
}
std::string frmPointMap1::SelectName2() {
    const int r = static_cast<int>(SelectRow());
    return r == 0 ? std::string() : cell(r, kColName2);
}
std::string frmPointMap1::SelectRosen() {
    const int r = static_cast<int>(SelectRow());
    return r == 0 ? std::string() : cell(r, kColLine);
}
double frmPointMap1::SelectDKyori() {
    const int r = static_cast<int>(SelectRow());
    return r == 0 ? 0 : number(r, kColRoad);
}
double frmPointMap1::SelectCKyori() {
    const int r = static_cast<int>(SelectRow());
    return r == 0 ? 0 : number(r, kColStraight);
}
std::string frmPointMap1::KenName() { return KELMAR::GetPrefectureName(ImNumber1[2].value()); }
std::string frmPointMap1::SikuName() {
    return KELMAR::GetMunicipalityField(ImNumber1[2].value(), ImNumber1[3].value(), "印刷内容");
}

// Yes hands the row over, No closes without it, and Cancel goes back to the window. The window is
// hidden, not unloaded, so the caller can still read the chosen row from the grid.
void frmPointMap1::TakeResult(int) {
    if (SelectRow() == 0) {
        forms::MsgBox("代入したい行を選択してください！", forms::vbExclamation);
        return;
    }
    const int a = forms::MsgBox("選択されているデータを評価書へ代入します。\r\nよろしいですか？",
                                forms::vbYesNoCancel | forms::vbQuestion);
    if (a == forms::vbCancel) return;
    result_ = a == forms::vbYes;
    SaveSearchSettings();
    Hide();
}

void frmPointMap1::CloseWithoutResult() {
    SaveSearchSettings();
    result_ = false;
    Hide();
}

double frmPointMap1::GetDistance(double x1, double y1, double x2, double y2) {
    return mduPointMap::GreatCircleMetres(x1, y1, x2, y2);
}
double frmPointMap1::GetDistanceSim(double x1, double y1, double x2, double y2) {
    return mduPointMap::PlaneDistance(x1, y1, x2, y2);
}

void frmPointMap1::fssToolBarsToolClick(const std::string& id) {
    // Commands are ignored while a search runs, since adding or deleting points would change the
    // grid under it.
    if (searching_) return;
    try {
        if (id == "ID_戻る") CloseWithoutResult();
        else if (id == "ID_ポイント追加") AddPoint();
        else if (id == "ID_ポイント削除") DeleteSelectedPoint();
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
    }
}

// ------------------------------------------------------------------ grid cells

std::string frmPointMap1::cell(int row, int col) const {
    // Row 0 holds the headings; rejecting it here makes number() give 0 for a missing row instead
    // of reading a heading.
    if (row < 1 || row > vaSpread1.MaxRows()) return {};
    return vaSpread1.GetText(col, row);
}
double frmPointMap1::number(int row, int col) const { return dao::vbVal(cell(row, col)); }
void frmPointMap1::setCell(int row, int col, const std::string& text) { vaSpread1.SetText(col, row, text); }
// Zero is stored as an empty cell, which number() reads back as 0. Fifteen digits keep a
// coordinate such as 135.1234567 intact.
void frmPointMap1::setNumber(int row, int col, double value) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    vaSpread1.SetText(col, row, value == 0 ? std::string() : std::string(buf));
}

}  // namespace maps::ui
