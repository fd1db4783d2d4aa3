// FrmMapDisp: the property pane of the chosen list row, one layout per layer, as data.
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/kelmar_address.h"
#include "maps/map_page.h"
#include "maps/ui/FrmMapDisp.h"
#include "platform/dao/val.h"
#include "platform/text/whole_number.h"

namespace maps::ui {

namespace {

// Negative so that these special entries can't collide with a real list column number; fillPane
// builds their text from several columns instead of reading a single one.
constexpr int kLabel = -1;      // the point label
constexpr int kOpinionNo = -2;  // the worksheet's 公基番号 (columns 53, 54, 55)

// One line of the pane. With check set to false, the row gets a static cell instead of a check box
// and its setting is never looked up. A row's position in its layout is also its settings key, so
// inserting or reordering rows makes ticks already saved apply to different items. Add new rows at
// the end to keep them valid.
struct PaneRow {
    const char* label;
    std::vector<int> columns;  // joined with nothing between; column 10, the municipality, by the
                               // program's one rule (KELMAR::JoinMunicipality)
    bool check = true;
    const char* hiddenFor = nullptr;  // "|"-separated callers; a leading "!" hides for all others
    // 0 never turns red and -1 is red whatever the choice. Any other number is compared with the
    // current label-price choice of the layout's layer: a row with 8 is red only while
    // labelPriceCase_ is 8.
    int redChoice = 0;                // the label-price choice that draws this label red
};

// The section names the map INI section the ticks are read from. For 対象地 and 取引事例 it must equal
// the layer name, because SavePaneLabelItem writes under the layer name.
struct PaneLayout {
    const char* section;
    double labelWidth;
    std::vector<PaneRow> rows;
};

// Row 20, 近隣地域の範囲, is made multi-line by number at the end of fillPane, so moving it means
// changing that number too. 道路距離 and 直線距離 each appear twice, after the station and after the bus
// stop, so a label can't identify a row.
const PaneLayout kPaneSubject{
    "対象地", 13,
    {{"区分", {2}, false}, {"番号", {kLabel}, false}, {"用途地域", {39}}, {"所在及び地番", {10, 11}}, {"住居表示", {12}},
     {"緯度", {26}, false}, {"経度", {27}, false}, {"比準価格", {28}}, {"収益価格", {29}}, {"積算価格", {30}},
     {"規準価格", {31}}, {"基準_比準価格", {32}}, {"標準価格", {21}}, {"個性率", {36}}, {"相続税路線価", {55}},
     {"１㎡当たり価格", {37}}, {"鑑定評価額", {38}, true, nullptr, 3}, {"所有者名", {40}}, {"地積", {13}},
     {"近隣地域の範囲", {41}}, {"道路幅員", {42}}, {"道路種類", {43}}, {"舗装状況", {44}}, {"最寄り駅", {45}},
     {"道路距離", {46}}, {"直線距離", {47}}, {"最寄バス停", {48}}, {"道路距離", {49}}, {"直線距離", {50}},
     {"形状", {51}}, {"間口", {52}}, {"奥行", {53}}, {"接面関係", {54}}}};

const char* const kNoAdjust = "SO_T01_1|SO_T02_1|SO_T03_1|KAN_JireiIchiran";
const PaneLayout kPaneTransaction{
    "取引事例", 13,
    {{"区分", {2}, false}, {"番号", {kLabel}, false}, {"用途地域", {39}}, {"所在及び地番", {10, 11}}, {"住居表示", {12}},
     {"緯度", {26}, false}, {"経度", {27}, false}, {"取引時点", {14}}, {"取引価格", {15}},
     {"更地補正後価格", {16}, true, nullptr, 6}, {"事情補正", {17}}, {"時点修正", {18}}, {"建付減価補正", {19}},
     {"標準化補正", {20}}, {"推定価格", {21}, true, nullptr, 7}, {"借地権_事情補正", {43}, true, "SO_T03_1"},
     {"借地権_時点修正", {44}, true, "SO_T03_1"}, {"借地権_建付減価補正", {45}, true, "SO_T03_1"},
     {"借地権_標準化補正", {46}, true, "SO_T03_1"}, {"借地権_推定価格", {47}, true, "SO_T03_1"},
     {"地域格差", {22}, true, kNoAdjust}, {"査定価格", {23}, true, kNoAdjust, 8}, {"相続路線価", {73}}, {"規模", {13}},
     {"方位", {48}}, {"道路幅員", {49}}, {"道路種類", {50}}, {"舗装状況", {51}}, {"道路名称", {52}}, {"最寄り駅", {53}},
     {"道路距離", {54}}, {"最寄バス停", {55}}, {"道路距離", {56}}, {"形状", {57}}, {"間口", {58}}, {"奥行", {59}},
     {"接面状況", {60}}, {"類型", {74}}}};

const char* const kPublishedCards = "SO_K01_1|SO_K02_1|SO_K03_1|SO_K04_1";
// Serves both 公示地 and 基準地 rows, which therefore share one set of ticks under the 公示地 section.
const PaneLayout kPanePublished{
    "公示地", 13,
    {{"区分", {2}, false}, {"番号", {kLabel}, false}, {"用途地域", {39}}, {"所在及び地番", {10, 11}}, {"住居表示", {12}},
     {"緯度", {26}, false}, {"経度", {27}, false}, {"発表価格", {15}, true, nullptr, 10},
     {"地域格差", {22}, true, kPublishedCards}, {"査定価格", {23}, true, kPublishedCards}, {"時点修正", {18}},
     {"標準化補正", {20}}, {"道路種別", {40}}, {"舗装状況", {41}}, {"最寄り駅", {42}}, {"道路距離", {43}}, {"地積", {44}}}};

const PaneLayout kPaneRental{
    "賃貸事例", 15,
    {{"区分", {2}, false}, {"番号", {kLabel}, false}, {"用途", {39}}, {"所在及び地番", {10, 40, 41}}, {"住居表示", {42}},
     {"ビルアパート名", {43}}, {"緯度", {26}, false}, {"経度", {27}, false}, {"調査年月日", {48}}, {"賃貸時点", {49}},
     {"実質賃料", {50}, true, nullptr, 13}, {"支払賃料", {51}, true, nullptr, 14}, {"事情補正", {52}},
     {"月率変動率", {53}}, {"時点修正", {54}}, {"標準化補正", {55}}, {"建物格差修正", {56}, true, "!Qv_SO_S01"},
     {"地域格差", {57}, true, "!Qv_SO_S01"}, {"基準階格差修正", {58}, true, "!Qv_SO_S01"},
     {"査定実質賃料", {59}, true, "!Qv_SO_S01"}, {"査定支払賃料", {60}, true, "!Qv_SO_S01"}, {"土地の種別", {61}},
     {"構造", {62}}, {"契約面積", {63}}, {"方位", {64}}, {"間取り", {65}}, {"契約用途", {66}}, {"契約賃貸", {67}},
     {"最寄駅名", {68}}, {"最寄りバス停", {69}}, {"建築年月日", {70}}}};

const PaneLayout kPaneOpinion{
    "公示地", 13,
    {{"区分", {2}, false}, {"標準地番号", {5}, false}, {"所在", {11}}, {"緯度", {26}, false}, {"経度", {27}, false},
     {"利用者", {39}}, {"前年意見価格", {40}}, {"本年意見価格", {41}, true, nullptr, -1}, {"本年前年比", {42}},
     {"変動率(上期)", {43}}, {"変動率(下期)", {44}}, {"変動率(年間)", {45}}, {"予想売買", {46}}, {"予想本年", {47}},
     {"借地権割合", {48}}, {"前年主要との格差", {49}}, {"本年主要との格差", {50}}, {"枝意見価格", {51}},
     {"公基番号", {kOpinionNo}}, {"公示価格等", {56}}, {"標準化補正", {57}}, {"時点修正", {58}}, {"①意見価格", {59}},
     {"比準する標準地番号", {60}}, {"比準する価格", {61}}, {"場所的修正", {62}}, {"②意見価格", {63}}}};

// Tells whether a row is to be hidden for this caller. Names must match whole and in exact case. A
// null list gives false, so the row stays visible. A leading "!" inverts the whole list:
// "!Qv_SO_S01" gives false for Qv_SO_S01 and true for every other caller, an empty name included.
bool listed(const char* names, const std::string& caller) {
    if (!names) return false;
    std::string s = names;
    const bool invert = !s.empty() && s[0] == '!';
    if (invert) s.erase(0, 1);
    bool in = false;
    std::size_t start = 0;
    while (start <= s.size()) {
        const std::size_t bar = s.find('|', start);
        if (s.substr(start, bar == std::string::npos ? std::string::npos : bar - start) == caller) in = true;
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return invert ? !in : in;
}

}  // namespace

bool FrmMapDisp::ShowRowProperties(int r) {
    // Hiding and emptying come first, so that an empty list or a layer without a layout leaves no
    // values of the previous row on screen.
    SpdProp.setVisible(false);
    SpdProp.setMaxRows(0);
    if (SpdList.MaxRows() < 1) return true;
    const std::string layer = GetGridText(SpdList, r, 2);
    const std::string label = JoinCaseLabel(GetGridText(SpdList, r, 5), GetGridText(SpdList, r, 6), GetGridText(SpdList, r, 7));
    const bool inList = r >= 1 && r <= SpdList.MaxRows();
    // For SO_OPT_11 the pane is filled even when r lies outside the list; otherwise r must be an
    // existing row.
    if (inList || callerName_ == "SO_OPT_11") {
        if (fillPane(r, layer)) SpdProp.setVisible(true);
    }
    FitPropertyPane();
    for (int i = 1; i <= SpdList.MaxRows(); ++i) {
        const std::string li = GetGridText(SpdList, i, 2);
        const std::string idi =
            JoinCaseLabel(GetGridText(SpdList, i, 5), GetGridText(SpdList, i, 6), GetGridText(SpdList, i, 7));
        // Compared by layer and label, not by row number: if two rows name the same point, both
        // activate it, whereas a test on the row number would let the second switch it off again.
        // With r outside the list every marker is deactivated.
        const bool ok = inList && li == layer && idi == label ? MduMap::ActivateMarker(WebKokudo, layer, label)
                                                              : MduMap::DeactivateMarker(WebKokudo, li, idi);
        // The first failure ends the method, with later markers untouched and no layer redrawn.
        if (!ok) return false;
    }
    for (const char* l : {"対象地", "公示地", "基準地", "取引事例", "賃貸事例"})
        if (!MduMap::LayerRedraw(WebKokudo, l)) return false;
    if (!pendingSlot_.empty() && r > 0) MoveCaseSlotMark(pendingSlot_, r);
    return true;
}

// Fills the pane from list row r and returns false, changing nothing, when no layout fits. Pane
// column 1 holds the tick, 2 the hidden key, 3 the label and 4 the value. It doesn't make the pane
// visible; that is left to the caller.
bool FrmMapDisp::fillPane(int r, const std::string& layer) {
    const PaneLayout* layout = nullptr;
    int choice = 0;
    // Tested before the layer, so this caller gets the worksheet layout whatever the layer says,
    // and choice stays 0.
    if (callerName_ == "SO_OPT_11") layout = &kPaneOpinion;
    else if (layer == "対象地") layout = &kPaneSubject, choice = labelPriceSubject_;
    else if (layer == "取引事例") layout = &kPaneTransaction, choice = labelPriceCase_;
    else if (layer == "公示地" || layer == "基準地") layout = &kPanePublished, choice = labelPricePublished_;
    else if (layer == "賃貸事例") layout = &kPaneRental, choice = labelPriceRental_;
    if (!layout) return false;
    const int n = static_cast<int>(layout->rows.size());
    SpdProp.setMaxRows(n);
    SpdProp.setColWidth(1, 3);
    SpdProp.setColWidth(3, layout->labelWidth);
    SpdProp.setColWidth(4, 60);
    SpdProp.setColHiddenAt(2, true);
    const std::string ini = MapIniPath();
    for (int i = 1; i <= n; ++i) {
        const PaneRow& p = layout->rows[i - 1];
        char key[16];
        // The third row gets "003". SavePaneLabelItem reads this key back from the hidden column
        // 2, so both sides must keep the same format.
        std::snprintf(key, sizeof key, "%03d", i);
        SpdProp.SetText(2, i, key);
        SpdProp.SetText(3, i, p.label);
        SpdProp.setCol(1);
        SpdProp.setRow(i);
        SpdProp.setCellType(p.check ? forms::CellTypeCheckBox : forms::CellTypeStaticText);
        // Column 1 is left out so that the tick remains editable.
        for (int c = 2; c <= 4; ++c) {
            SpdProp.setCol(c);
            SpdProp.setLock(true);
        }
        SpdProp.setCol(3);
        SpdProp.setBackColor(0x8000000F);
        SpdProp.setForeColor(p.redChoice != 0 && (p.redChoice == choice || p.redChoice == -1) ? 0xFF : 0);
        SpdProp.setCol(4);
        SpdProp.setBackColor(0xFFFFFF);
        SpdProp.setRowHiddenAt(i, listed(p.hiddenFor, callerName_));
        if (p.check && QvGlobal::LeadingNumber(ReadMapIni(layout->section, key, ini)) == 1 &&
            !ReadMapIni(layout->section, key, ini).empty())
            SpdProp.SetText(1, i, "1");
        std::string value, municipality;
        for (int c : p.columns) {
            if (c == 10) municipality = GetGridText(SpdList, r, c);
            else if (c == kLabel) value += JoinCaseLabel(GetGridText(SpdList, r, 5), GetGridText(SpdList, r, 6),
                                                    GetGridText(SpdList, r, 7));
            else if (c == kOpinionNo) {
                // With 5, 0 and 3 in the three columns the result is "5-3"; with 5, 2 and 3 it is
                // "52-3". A zero middle part and an empty last part are dropped.
                value += GetGridText(SpdList, r, 53);
                if (dao::vbVal(GetGridText(SpdList, r, 54)) != 0) value += GetGridText(SpdList, r, 54);
                if (!GetGridText(SpdList, r, 55).empty()) value += "-" + GetGridText(SpdList, r, 55);
            } else value += GetGridText(SpdList, r, c);
        }
        // The municipality was kept apart from the other columns so that the shared rule can
        // decide how the two are joined.
        SpdProp.SetText(4, i, KELMAR::JoinMunicipality(municipality, value));
    }
    if (layout == &kPaneSubject) {
        SpdProp.setCol(4);
        SpdProp.setRow(20);
        SpdProp.setTypeEditMultiLine(true);
    }
    return true;
}

// Like its siblings below, it fills from the first list row, not the active one, and returns false
// on an empty list.
bool FrmMapDisp::SetupSubjectPane() { return SpdList.MaxRows() >= 1 && fillPane(1, "対象地"); }
bool FrmMapDisp::SetupTransactionPane() { return SpdList.MaxRows() >= 1 && fillPane(1, "取引事例"); }
bool FrmMapDisp::SetupPublishedPointPane() { return SpdList.MaxRows() >= 1 && fillPane(1, "公示地"); }
bool FrmMapDisp::SetupRentalPane() { return SpdList.MaxRows() >= 1 && fillPane(1, "賃貸事例"); }
// The empty layer matches no layout, so this succeeds only when callerName_ is SO_OPT_11.
bool FrmMapDisp::SetupOpinionWorksheetPane() { return SpdList.MaxRows() >= 1 && fillPane(1, ""); }

// Stores a changed tick and passes it on to the map labels. Other columns and other layers return
// true with nothing written. The layer comes from the active list row, or from row 1 if none is
// active.
bool FrmMapDisp::SavePaneLabelItem(int row, int col) {
    const int active = SpdList.ActiveRow() < 1 ? 1 : SpdList.ActiveRow();
    const std::string layer = GetGridText(SpdList, active, 2);
    if (col != 1 || (layer != "対象地" && layer != "取引事例")) return true;
    const std::string key = SpdProp.GetText(2, row);
    // An empty cell counts as 0, so clearing a tick is stored as "0", which fillPane reads as
    // unticked.
    const long value = text::wholeNumber<long>(dao::vbVal(SpdProp.GetText(1, row))).value_or(0);
    WriteMapIni(layer, key, MapIniPath(), std::to_string(value));
    return MduMap::SetLabel(WebKokudo, layer, key, value);
}

}  // namespace maps::ui
