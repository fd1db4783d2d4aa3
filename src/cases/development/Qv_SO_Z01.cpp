#include "cases/development/Qv_SO_Z01.h"
#include "exchange/case_exchange_dialogs.h"

#include "cases/development/Qv_SO_Z01_P01.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cases/case_delete.h"
#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/card_clear.h"
#include "cases/card_support.h"
#include "cases/development_cases.h"
#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "cases/store_cards.h"
#include "cases/time_adjustment.h"
#include "cases/transaction_cases.h"
#include "calc/SO_JITEN.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/date_boxes.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_address.h"
#include "core/common/kelmar_codes.h"
#include "core/common/kelmar_era.h"
#include "core/common/kelmar_land.h"
#include "core/common/kelmar_text.h"
#include "core/grid/kelmar_controls.h"
#include "core/grid/list_pane.h"
#include "maps/map_windows.h"
#include "masters/case_master_lists.h"
#include "masters/commands.h"
#include "masters/lookups.h"
#include "masters/ui/frmListBox_KAN.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"

namespace {

forms::FormRegistration<Qv_SO_Z01> registrationOfQvSOZ01("Qv_SO_Z01");

constexpr int kSections = 5;
const char* const kSectionCaptions[kSections] = {"所在及び地番", "街路･交通･環境", "画地･行政･備考", "造成工事費の内訳",
                                                 "補正の内容"};
constexpr forms::Color kZ01Purple = 0x800080;  // RGB 128,0,128 (0xBBGGRR)
constexpr forms::Color kZ01Green = 0x00C000;   // RGB 0,192,0
constexpr forms::Color kZ01ButtonFace = 0xF0F0F0;
constexpr const char* kZ01Yen = "###,###,###,##0";
constexpr const char* kZ01Area = "###,###,##0.00";
constexpr const char* kZ01Pct = "##0.0";

Qv_SO_Z01::PrintDialog& printDialogSlot() {
    static Qv_SO_Z01::PrintDialog dialog;
    return dialog;
}

void z01Quietly(const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        // Arrangement only: the values stay as they are.
    }
}

std::string z01TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// AutoTimeAdjust: the file's setting value 45.
int z01AutoTimeAdjust() { return core::fileSettings().Set01Options[45] == 1 ? 1 : 0; }

std::string developmentFile() { return QvGlobal::AddPathSeparator(Sou_jirei::GetYearDataPath()) + "Qv_SO_Z01.MDB"; }

// The pick lists of the text fields: group (section), index, folder (0 case masters, 1 unified codes),
// file, kind, length, what a pick writes (0 the row, n the first n bytes) and where the focus goes
// (group, number box?, index; group 0 stays).
struct Z01Pick {
    int group;
    int index;
    int folder;
    const char* file;
    int kind;
    int length;
    int bytes;
    int nextGroup;
    bool nextNumber;
    int nextIndex;
};
const Z01Pick kZ01Picks[] = {
    {1, 1, 0, "MST_001.MDB", 2, 4, 4, 1, true, 1},        {1, 2, 0, "MST_037.MDB", 6, 20, 0, 1, true, 4},
    {1, 4, 0, "MST_005_", 2, 16, 16, 1, false, 5},         {1, 5, 0, "MST_001.MDB", 2, 4, 4, 1, true, 5},
    {1, 6, 0, "MST_014.MDB", 6, 60, 0, 0, false, 0},       {1, 8, 1, "CODE_106.MDB", 3, 20, 20, 1, true, 8},
    {1, 9, 1, "CODE_010.MDB", 4, 8, 8, 1, false, 10},      {1, 10, 0, "MST_038.MDB", 6, 30, 0, 1, true, 14},
    {1, 11, 0, "MST_039.MDB", 6, 70, 0, 1, true, 16},      {1, 14, 1, "CODE_055.MDB", 3, 8, 8, 1, false, 15},
    {1, 16, 1, "CODE_055.MDB", 3, 8, 8, 1, false, 17},     {1, 18, 0, "MST_001.MDB", 2, 4, 4, 1, true, 24},
    {1, 19, 0, "MST_001.MDB", 2, 4, 4, 1, true, 27},       {1, 20, 0, "MST_033.MDB", 6, 16, 0, 1, true, 30},
    {1, 21, 1, "CODE_064.MDB", 3, 2, 2, 1, false, 22},     {1, 22, 1, "CODE_054.MDB", 3, 10, 8, 1, false, 23},
    {1, 25, 0, "MST_001.MDB", 2, 4, 4, 1, true, 34},       {1, 26, 0, "MST_001.MDB", 2, 4, 4, 1, true, 37},
    {1, 27, 0, "MST_001.MDB", 2, 4, 4, 1, true, 40},       {1, 28, 0, "MST_001.MDB", 2, 4, 4, 1, true, 43},
    {2, 0, 0, "MST_019.MDB", 6, 100, 0, 2, false, 1},      {2, 1, 1, "CODE_007.MDB", 4, 4, 4, 2, true, 0},
    {2, 2, 1, "CODE_064.MDB", 3, 2, 2, 2, false, 3},       {2, 3, 1, "CODE_058.MDB", 3, 12, 12, 2, false, 4},
    {2, 4, 1, "CODE_010.MDB", 4, 8, 8, 2, false, 5},       {2, 5, 0, "MST_020.MDB", 6, 24, 0, 2, false, 6},
    {2, 6, 1, "CODE_059.MDB", 3, 10, 10, 2, false, 7},     {2, 7, 0, "MST_021.MDB", 6, 20, 0, 2, false, 8},
    {2, 8, 0, "MST_022.MDB", 6, 20, 0, 2, false, 9},       {2, 9, 1, "CODE_007.MDB", 4, 4, 4, 2, true, 1},
    {2, 10, 0, "MST_023.MDB", 6, 20, 0, 2, false, 11},     {2, 11, 1, "CODE_007.MDB", 4, 4, 4, 2, true, 3},
    {2, 12, 0, "MST_024.MDB", 6, 20, 0, 2, true, 5},       {2, 13, 0, "MST_025.MDB", 6, 20, 0, 2, true, 6},
    {2, 14, 0, "MST_026.MDB", 6, 28, 0, 2, true, 7},       {2, 15, 1, "CODE_065.MDB", 3, 4, 4, 2, false, 16},
    {2, 16, 1, "CODE_065.MDB", 3, 4, 4, 2, false, 17},     {2, 17, 1, "CODE_065.MDB", 3, 4, 4, 2, false, 18},
    {2, 19, 1, "CODE_060.MDB", 3, 10, 10, 2, false, 20},   {2, 20, 1, "CODE_110.MDB", 3, 10, 10, 2, false, 21},
    {2, 21, 1, "CODE_062.MDB", 3, 10, 10, 2, false, 22},   {2, 22, 0, "MST_040.MDB", 6, 60, 0, 2, false, 23},
    {2, 23, 0, "MST_041.MDB", 6, 60, 0, 2, false, 24},     {2, 24, 0, "MST_027.MDB", 6, 20, 0, 2, true, 8},
    {2, 25, 0, "MST_028.MDB", 6, 100, 0, 0, false, 0},     {3, 0, 1, "CODE_063.MDB", 3, 4, 4, 3, true, 5},
    {3, 1, 1, "CODE_064.MDB", 3, 2, 2, 3, false, 2},       {3, 2, 1, "CODE_007.MDB", 4, 4, 4, 3, true, 7},
    {3, 3, 1, "CODE_004.MDB", 3, 10, 10, 3, false, 4},     {3, 4, 1, "CODE_080.MDB", 3, 8, 8, 3, false, 5},
    {3, 5, 1, "CODE_007.MDB", 4, 4, 4, 3, true, 8},        {3, 6, 1, "CODE_008.MDB", 3, 6, 6, 3, false, 7},
    {3, 7, 1, "CODE_007.MDB", 4, 4, 4, 3, true, 9},        {3, 8, 1, "CODE_008.MDB", 3, 6, 6, 3, false, 9},
    {3, 9, 1, "CODE_007.MDB", 4, 4, 4, 3, true, 10},       {3, 10, 1, "CODE_008.MDB", 3, 6, 6, 3, false, 11},
    {3, 11, 0, "MST_042.MDB", 6, 26, 0, 3, false, 12},     {3, 12, 1, "CODE_041.MDB", 3, 18, 18, 3, false, 13},
    {3, 13, 1, "CODE_017.MDB", 4, 6, 6, 3, false, 14},     {3, 14, 1, "CODE_107.MDB", 5, 16, 16, 3, false, 15},
    {3, 16, 1, "CODE_107.MDB", 5, 16, 16, 3, false, 17},   {3, 18, 1, "CODE_107.MDB", 5, 16, 16, 3, false, 19},
    {3, 20, 1, "CODE_107.MDB", 5, 16, 16, 3, false, 21},   {3, 22, 1, "CODE_018.MDB", 4, 6, 6, 3, false, 23},
    {4, 0, 0, "MST_046.MDB", 6, 24, 0, 4, true, 0},        {4, 1, 0, "MST_046.MDB", 6, 24, 0, 4, true, 1},
    {4, 2, 0, "MST_046.MDB", 6, 24, 0, 4, true, 2},        {4, 3, 0, "MST_046.MDB", 6, 24, 0, 4, true, 4},
    {4, 4, 0, "MST_046.MDB", 6, 24, 0, 4, true, 5},        {4, 5, 0, "MST_046.MDB", 6, 24, 0, 4, true, 6},
};

// The file a field's list reads (the prefecture's 分科会 master by the card's prefecture).
std::string z01PickPath(const Z01Pick& p, double prefecture) {
    std::string file = p.file;
    if (file == "MST_005_") {
        char pref[8];
        std::snprintf(pref, sizeof pref, "%02d", int(prefecture));
        file += std::string(pref) + ".MDB";
    }
    return QvGlobal::AddPathSeparator(p.folder == 1 ? core::folders().UnifiedCodeFolder : core::folders().CaseMasterFolder) + file;
}

// The code a pick of a list row keeps: the number in its last five bytes.
double z01RowCode(const std::string& row) {
    const std::string line = z01TrimRight(row);
    return QvGlobal::LeadingNumber(KELMAR::TrimBlanks(line.size() >= 5 ? line.substr(line.size() - 5) : line));
}

const Z01Pick* z01PickOf(int group, int index) {
    for (const auto& p : kZ01Picks)
        if (p.group == group && p.index == index) return &p;
    return nullptr;
}

// Enter order exceptions: (group, number box?, index) -> (group, number box?, index); group -1 a section
// button (index), 0 stays. 有効宅地化率 after the areas it is worked out of, 印刷用所在地 after the
// location it is cut from.
struct Z01Enter {
    int group;
    bool number;
    int index;
    int toGroup;
    bool toNumber;
    int toIndex;
};
const Z01Enter kZ01Enter[] = {
    {1, true, 0, 1, false, 1},    {1, true, 3, 1, false, 2},    {1, true, 4, 1, false, 3},    {1, true, 7, 1, false, 29},
    {1, true, 13, 1, false, 9},   {1, true, 15, 1, false, 11},  {1, true, 17, 1, false, 12},  {1, true, 21, 1, false, 13},
    {1, true, 23, 1, false, 14},  {1, true, 26, 1, false, 19},  {1, true, 29, 1, false, 20},  {1, true, 31, 1, false, 21},
    {1, true, 32, 1, false, 25},  {1, true, 36, 1, false, 26},  {1, true, 39, 1, false, 27},  {1, true, 42, 1, false, 28},
    {1, true, 45, -1, false, 1},  {1, false, 0, 1, true, 0},    {1, false, 1, 1, true, 1},    {1, false, 2, 1, true, 4},
    {1, false, 5, 1, true, 5},    {1, false, 8, 1, true, 8},    {1, false, 10, 1, true, 14},  {1, false, 11, 1, true, 16},
    {1, false, 12, 1, true, 18},  {1, false, 13, 1, true, 22},  {1, false, 18, 1, true, 24},  {1, false, 19, 1, true, 27},
    {1, false, 20, 1, true, 30},  {1, false, 24, 1, true, 32},  {1, false, 25, 1, true, 34},  {1, false, 26, 1, true, 37},
    {1, false, 27, 1, true, 40},  {1, false, 28, 1, true, 43},  {1, false, 30, 1, false, 6},  {1, false, 7, 1, false, 31},  {1, false, 31, 1, false, 8},  {2, true, 0, 2, false, 2},
    {2, true, 2, 2, false, 10},   {2, true, 4, 2, false, 12},   {2, true, 5, 2, false, 13},   {2, true, 6, 2, false, 14},
    {2, true, 7, 2, false, 15},   {2, true, 8, 2, false, 25},   {2, false, 1, 2, true, 0},    {2, false, 9, 2, true, 1},
    {2, false, 11, 2, true, 3},   {2, false, 12, 2, true, 5},   {2, false, 13, 2, true, 6},   {2, false, 14, 2, true, 7},
    {2, false, 24, 2, true, 8},   {2, false, 25, -1, false, 2}, {3, true, 4, 3, false, 0},    {3, true, 6, 3, false, 1},
    {3, true, 7, 3, false, 3},    {3, true, 8, 3, false, 6},    {3, true, 9, 3, false, 8},    {3, true, 10, 3, false, 10},
    {3, true, 14, 3, false, 22},  {3, true, 16, 3, false, 24},  {3, false, 0, 3, true, 5},    {3, false, 2, 3, true, 7},
    {3, false, 5, 3, true, 8},    {3, false, 7, 3, true, 9},    {3, false, 9, 3, true, 10},   {3, false, 21, 3, true, 11},
    {3, false, 23, 3, true, 15},  {3, false, 24, 0, false, 0},  {4, true, 0, 4, false, 1},    {4, true, 1, 4, false, 2},
    {4, true, 2, 4, false, 3},    {4, true, 4, 4, false, 4},    {4, true, 5, 4, true, 14},    {4, true, 6, 4, true, 14},
    {4, true, 14, -1, false, 4},  {4, true, 15, -1, false, 4},  {4, false, 0, 4, true, 0},    {4, false, 1, 4, true, 1},
    {4, false, 2, 4, true, 2},    {4, false, 3, 4, true, 4},    {4, false, 4, 4, true, 5},    {4, false, 5, 4, true, 6},
    {5, true, 2, 5, true, 3},     {5, true, 3, 5, true, 7},     {5, true, 8, 5, true, 12},    {5, true, 13, -1, false, 0},
    {5, true, 16, -1, false, 0},
};

}  // namespace

// --- construction ----------------------------------------------------------------------------------

Qv_SO_Z01::Qv_SO_Z01() : Form("Qv_SO_Z01", "造成事例マスタ") {
    setSize(20400, 11000);
    enterOrder = [this](const forms::Control& from) { return enterTargetOf(from); };
    for (int i = 0; i < kSections; ++i) {
        MenuButton.add(i).setCaption(kSectionCaptions[i]);
        SSPanel_Z01.add(i).setCaption(kSectionCaptions[i]);
    }
    ImT_Z01_1.addRange(0, 31);
    ImN_Z01_1.addRange(0, 45);
    static const char* const kOptions[] = {"", "", "0.公開", "9.非公開", "一般", "大規模"};
    for (int i = 2; i <= 5; ++i) {
        SSOption_Z01_1.add(i).setCaption(kOptions[i]);
        SSOption_Z01_1[i].setParent(i < 4 ? &fraKoukai : &fraKubun);
    }
    fraKoukai.setCaption("事例区分");
    fraKubun.setCaption("一般／大規模区分");
    ImT_Z01_2.addRange(0, 25);
    SSCheck_Z01_2.setCaption("接面道路なし");
    ImN_Z01_2.addRange(0, 8);
    ImT_Z01_3.addRange(0, 24);
    ImN_Z01_3.addRange(0, 16);
    ImT_Z01_4.addRange(0, 5);
    ImN_Z01_4.addRange(0, 15);
    ImN_Z01_5.addRange(0, 16);

    // Text lengths (Shift-JIS bytes) of the key and the longer texts; the rest take 40.
    for (int i = 0; i <= 31; ++i) ImT_Z01_1[i].setMaxLength(i == 6 || i == 31 ? 120 : i == 11 ? 140 : 60);
    ImT_Z01_1[0].setMaxLength(40);
    ImT_Z01_1[29].setMaxLength(20);
    ImT_Z01_1[30].setMaxLength(7);
    masters::takePostalCodeWithHyphen(ImT_Z01_1[30]);
    for (int i = 0; i <= 25; ++i) ImT_Z01_2[i].setMaxLength(i == 0 || i == 18 || i == 25 ? 200 : 120);
    for (int i = 0; i <= 24; ++i) ImT_Z01_3[i].setMaxLength(i == 24 || i == 23 ? 400 : 60);
    for (int i = 0; i <= 5; ++i) ImT_Z01_4[i].setMaxLength(48);

    // Number formats.
    for (int i = 0; i <= 45; ++i) ImN_Z01_1[i].setFormat("#####0");
    ImN_Z01_1[0].setFormat("######");
    for (int i : {8, 9, 11, 12}) ImN_Z01_1[i].setFormat(kZ01Area);
    for (int i : {14, 15}) ImN_Z01_1[i].setFormat("#,##0.0");
    ImN_Z01_1[13].setFormat(kZ01Pct);
    ImN_Z01_1[30].setFormat(kZ01Yen);
    ImN_Z01_1[31].setFormat(kZ01Pct);
    ImN_Z01_1[32].setFormat("-##0.0");
    ImN_Z01_1[33].setFormat(kZ01Yen);
    for (int i = 0; i <= 8; ++i) ImN_Z01_2[i].setFormat(i == 0 ? "#0.0" : "##,##0");
    for (int i = 0; i <= 16; ++i) ImN_Z01_3[i].setFormat("###,##0.00");
    for (int i : {7, 11, 12, 13, 14}) ImN_Z01_3[i].setFormat("##0");
    for (int i : {15, 16}) ImN_Z01_3[i].setFormat("###,##0");
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7}) ImN_Z01_4[i].setFormat("-##0.0");
    for (int i : {8, 9, 10, 11, 13, 15}) ImN_Z01_4[i].setFormat(kZ01Yen);
    ImN_Z01_4[12].setFormat(kZ01Pct);
    ImN_Z01_4[14].setFormat(kZ01Pct);
    for (int i = 0; i <= 16; ++i) ImN_Z01_5[i].setFormat(kZ01Yen);
    for (int i : {1, 3, 6, 8, 11, 13, 15}) ImN_Z01_5[i].setFormat(kZ01Pct);
    for (int i : {2, 7, 12}) ImN_Z01_5[i].setFormat("-##0.00");
    // The derived boxes take no typing, and Tab passes them as Enter does.
    auto derived = [](forms::NumberBox& b) {
        b.setLocked(true);
        b.setTabStop(false);
    };
    for (int i : {33}) derived(ImN_Z01_1[i]);
    for (int i : {3, 7, 8, 9, 10, 11, 12, 13, 15}) derived(ImN_Z01_4[i]);
    for (int i : {0, 1, 4, 5, 6, 9, 10, 11, 14, 15, 16}) derived(ImN_Z01_5[i]);
    ImT_Z01_4[5].setVisible(false);  // the third incidental item: stored, never shown
    ImN_Z01_4[6].setVisible(false);

    // The three cost grids: item name, amount, amount after standardisation.
    static const char* const kGridTitles[] = {"直接工事費", "間接工事費", "付帯費用の内訳"};
    for (int g = 0; g < 3; ++g) {
        auto& grid = vaSpread_Z01_4.add(g);
        const int items = cases::DevelopmentCost::kItemRows[g];
        grid.setMaxCols(3);
        grid.setMaxRows(cases::DevelopmentCost::kLastRow[g]);
        grid.SetText(1, 0, kGridTitles[g]);
        grid.SetText(2, 0, "金額（円）");
        grid.SetText(3, 0, "標準化補正後（円）");
        grid.setColWidth(0, 5);
        grid.setColWidth(1, 14);
        grid.setColWidth(2, 11);
        grid.setColWidth(3, 11);
        for (int r = 1; r <= cases::DevelopmentCost::kLastRow[g]; ++r)
            for (int c = 2; c <= 3; ++c) {
                grid.setCellProp(c, r, forms::CellProp::CellType, long(forms::CellTypeNumber));
                grid.setCellProp(c, r, forms::CellProp::FloatMin, -99999999999.0);
                grid.setCellProp(c, r, forms::CellProp::FloatMax, 99999999999.0);
                grid.setCellProp(c, r, forms::CellProp::FloatSeparator, 1L);
                grid.setCellProp(c, r, forms::CellProp::FloatDecimalPlaces, 0L);
                grid.setCellProp(c, r, forms::CellProp::HAlign, 1L);
            }
        for (int r = 1; r <= items; ++r) grid.SetText(0, r, std::to_string(r));
        grid.SetText(0, items + 1, "計");
        grid.SetText(0, items + 2, "単価");
        grid.SetText(1, items + 1, "合計");
        grid.SetText(1, items + 2, "（円／㎡）");
        if (g == 1) {
            grid.SetText(0, 12, "造成");
            grid.SetText(1, 12, "造成工事費計");
            grid.SetText(0, 13, "単価");
            grid.SetText(1, 13, "同（円／㎡）");
        }
        for (int r = items + 1; r <= cases::DevelopmentCost::kLastRow[g]; ++r)
            for (int c = 1; c <= 3; ++c) grid.setCellProp(c, r, forms::CellProp::Lock, 1L);
        grid.setSize(6200, 320 * (cases::DevelopmentCost::kLastRow[g] + 1) + 120);
    }

    static const char* const kMsg1[] = {"林地", "補正率逆転注意", "", "", "", "", "土地の種別"};
    for (int i = 0; i <= 6; ++i) {
        MsgPanel_Z01_1.add(i).setCaption(kMsg1[i]);
        MsgPanel_Z01_1[i].setForeColor(0x0000FF);
    }
    for (int i : {0, 1, 2, 5}) MsgPanel_Z01_1[i].setVisible(false);
    MsgPanel_Z01_1[6].setForeColor(0);
    MsgPanel_Z01_2.add(0).setCaption("↓接面道路なしで、方位が有り注意");
    MsgPanel_Z01_2[0].setForeColor(0x0000FF);
    MsgPanel_Z01_2[0].setVisible(false);
    MsgPanelKanriNo.add(0).setCaption("文字数がオーバーしています。");
    MsgPanelKanriNo[0].setForeColor(0x0000FF);
    MsgPanelKanriNo[0].setVisible(false);
    for (int i = 0; i <= 2; ++i) Label_Jiten_Syuusei_Z01_5.add(i);

    static const std::pair<int, const char*> kButtons1[] = {{0, "事例一覧"}, {1, "クリア"}, {2, "クリア"},
                                                            {5, "管理番号ｺﾋﾟｰ"}, {6, "事例番号クリア"}, {7, "一覧表示"}};
    for (const auto& [i, caption] : kButtons1) CSCmdBtn_Z01_1.add(i).setCaption(caption);
    CSCmdBtn_Z01_1[7].setToolTip("現在の管理番号で抽出した事例を、左の一覧表に表示します。");
    CSCmdBtn2.add(4).setCaption("所在分割");
    CSCmdBtn_Z01_2.add(0).setCaption("文章メンテナンス");
    CSCmd_T01_2.add(2).setCaption("規定値読込");
    CSCmd_T01_2.add(3).setCaption("規定値保存");
    CSCmdBtn_Z01_3.add(0).setCaption("側道クリア");
    for (int i = 0; i <= 5; ++i) CSCmdBtn_Z01_4.add(i).setCaption(i % 2 == 0 ? "行挿入" : "行削除");
    for (int i = 0; i <= 2; ++i) CSCmdBtn_Z01_5.add(i).setCaption("計算表");
    SSCmdHjn_Z01_5.add(0).setCaption("比準計算");
    SSCmdHjn_Z01_5[0].setVisible(false);
    CSCmdBtn_Z01_1[0].setEnabled(KAN_JireiIchiran::Available());
    CSCmdBtn_Z01_1[7].setEnabled(KAN_JireiIchiran::Available());
    // 隣接不動産等周囲の状態 from the sentence library "BUN_063".
    CSCmdBtn_Z01_2.onClick([this](int) {
        HidePicker();
        masters::showSentencesFor(*this, 18, ImT_Z01_2[18], "BUN_063", 40);
    });

    // The list pane: 検索結果非表示 exists but is never shown.
    PanSearchDisp.add(1).setCaption("　検索結果非表示");
    PanSearchDisp[1].setVisible(false);
    PanSearchDisp.add(2).setCaption("最新表示");
    PanSearchDisp.add(3).setCaption("一覧開放　");
    PanSearchDisp[3].setToolTip("一覧表示を開放します。");
    for (forms::Control* c : {static_cast<forms::Control*>(&ImTxtKanriNo), static_cast<forms::Control*>(&imTxtSearch),
                              static_cast<forms::Control*>(&vaSpread2)})
        c->setVisible(false);
    setupListGrid();

    Pic.addRange(0, 1);
    SSPanel1.addRange(0, 1);
    sspPanel.addRange(0, 1);

    // The tool bar: tools of screens the program does not register (a test) stay disabled.
    auto& tb = SSActiveToolBars1;
    static const std::pair<const char*, const char*> kTools[] = {
        {"ID_前の事例", "前の事例"}, {"ID_次の事例", "次の事例"},     {"ID_保存", "保存"},
        {"ID_印刷", "印刷"},         {"ID_クリア", "クリア"},         {"ID_ﾃﾞｰﾀ削除", "削除"},
        {"ID_データ授受", "データ授受"}, {"ID_データ授受公示", "データ授受(公示)"}, {"ID_データ授受調査", "データ授受(調査)"},
        {"ID_FD復元", "復元"},       {"ID_MerovinZip読込", "MerovinZip復元"},
        {"ID_管理・事例番号置換", "番号置換"},
        {"ID_図面設定", "図面設定"}, {"ID_一覧表示", "一覧表示"},     {"ID_一覧非表示", "一覧非表示"},
        {"ID_図面パネル", "図面"},   {"ID_終了", "終了"}};
    std::vector<std::string> ids;
    for (const auto& [id, caption] : kTools) {
        tb.addTool(id, caption);
        ids.push_back(id);
    }
    tb.addBand("main", ids);
    SSActiveToolBars1.setToolEnabled("ID_管理・事例番号置換", forms::isFormRegistered("KAN_JireiKeyChange"));
    tb.setToolEnabled("ID_図面設定", false);
    for (const char* exchange : {"ID_データ授受", "ID_データ授受公示", "ID_データ授受調査"})
        tb.setToolEnabled(exchange, KAN_WizCRD::Available());
    for (const char* restore : {"ID_FD復元", "ID_MerovinZip読込"})
        tb.setToolEnabled(restore, SO_TXT_REST_Zip::Available("Qv_SO_Z01"));
    // The list pane offers one of the two while it has rows.
    tb.setToolVisible("ID_一覧表示", false);
    tb.setToolVisible("ID_一覧非表示", false);
    tb.onCommand = [this](const std::string& id) { OnToolbarCommand(id); };
    MenuButton.onClick([this](int i) { ShowSection(i); });

    // Figures: leaving a number box of sections 1, 4 and 5, or a cost-grid cell, recomputes.
    for (auto* a : {&ImN_Z01_1, &ImN_Z01_4, &ImN_Z01_5}) a->onLostFocus([this](int) { recalcAfterEdit(); });
    for (int g = 0; g < 3; ++g) {
        vaSpread_Z01_4[g].onLeaveCell = [this, g](int, int, int newCol, int newRow, bool&) {
            recalcAfterEdit();
            const int items = cases::DevelopmentCost::kItemRows[g];
            if (newCol == 1 && newRow >= 1 && newRow <= items) showPicker(4, 101 + g);
        };
        vaSpread_Z01_4[g].onGotFocus = [this] { HidePicker(); };
        // A figure taken into a cost cell works the costs out as leaving the cell does: Enter
        // keeps the cell active.
        // A figure the user typed that the costs work out again is said.
        vaSpread_Z01_4[g].onCellChange = [this, g](int col, int row) {
            auto& grid = vaSpread_Z01_4[g];
            typedCosts_[g].typed(grid, col, row);
            typedCosts_[g].work(grid, forms::TypedCells::captionOf(grid.GetText(col, 0)) + "から求めた",
                                [this] { recalcAfterEdit(); });
        };
    }
    ImN_Z01_1.onChange([this](int i) {
        if (isLoading() || cases::caseState().CardLoadingZ01) return;
        if (i == 0) updateMapTool();
        // 時点修正 of the raw land is one figure shown in section 1 and in section 5: what is typed
        // in either is what the other shows and what the save keeps.
        if (i == 31) ImN_Z01_5[3].echo(ImN_Z01_1[31]);
        if (i == 32) updateCorrectionWarning();
        if (i == 4) Sou_jirei::SetCardTitle(*this);
        if (i == 18 || i == 22) {
            const double v = ImN_Z01_1[i].value();
            const bool show = (i == 18 && v == 20) || (i == 22 && v == 13);
            MsgPanel_Z01_1[0].setCaption(i == 18 ? "標準地番号で林地の場合、13現況林地を選択してください。"
                                                 : "基準地番号で林地の場合、20林地（都道府県地価調査）を選択してください。");
            MsgPanel_Z01_1[0].setVisible(show);
        }
        if (i == 1 || (i >= 27 && i <= 29) || (i >= 34 && i <= 39)) redrawTimeAdjustment();
        if (i == 2 || i == 3) updateMunicipalityName();
        // 造成全面積 / 分譲可能面積: the ratio follows the figure taken, however the box is left; a
        // ratio of the user's own that it replaces is named.
        if (i == 8 || i == 9) {
            const double a = ImN_Z01_1[8].value(), b = ImN_Z01_1[9].value();
            const double before = cases::EffectiveLandRatio(i == 8 ? ImN_Z01_1[8].valueBefore().value_or(0) : a,
                                                            i == 9 ? ImN_Z01_1[9].valueBefore().value_or(0) : b);
            ImN_Z01_1[13].replaceTyped(cases::EffectiveLandRatio(a, b), "有効宅地化率", "造成全面積と分譲可能面積から求めた", before);
            CalcZouseiCost();
        }
    });
    ImN_Z01_1.onKeyDown([this](int i, int& key, int) { enterKey(1, true, i, key); });
    ImN_Z01_1.onGotFocus([this](int i) {
        // The code boxes of section 1 open their lists; the other number boxes hide the picker.
        for (int k : {2, 3, 16, 17, 18, 20, 21, 22})
            if (i == k) {
                showPicker(1, 100 + i);
                return;
            }
        HidePicker();
    });
    ImN_Z01_5.onChange([this](int i) {
        if (isLoading() || cases::caseState().CardLoadingZ01) return;
        if (i == 3) ImN_Z01_1[31].echo(ImN_Z01_5[3]);
        if (i == 2 || i == 7 || i == 12) redrawTimeAdjustment();
    });
    ImT_Z01_1.onChange([this](int i) {
        // A word typed into a coded field keeps the code a pick of it would (a pick sets its own
        // after this); a loaded card keeps its stored codes.
        typedWordCode(1, i);
        if (i == 0) {
            MsgPanelKanriNo[0].setVisible(!KELMAR::CheckByteLength(ImT_Z01_1[0].text(), 20).empty());
            if (!isLoading() && !cases::caseState().CardLoadingZ01) updateMapTool();
        }
        if (isLoading() || cases::caseState().CardLoadingZ01) return;
        if (i == 2) Sou_jirei::SetCardTitle(*this);
        if (i == 8) CheckTotiShubetu();
        if (i == 22) updateCorrectionWarning();
        if (i >= 21 && i <= 24) updateCircumstanceNote();
        if (i == 21 && KELMAR::TrimBlanks(ImT_Z01_1[21].text()) == "無") {
            ImN_Z01_1[32].setValue(0.0);
            for (int k = 22; k <= 24; ++k) {
                ImT_Z01_1[k].setText("");
                cases::caseState().TextCodesZ01(k, 1) = 0;
            }
            CalcZouseiCost();
        }
        if (i == 1 || i == 19 || i == 25 || i == 26) redrawTimeAdjustment();
    });
    ImT_Z01_2.onChange([this](int i) {
        typedWordCode(2, i);
        if (i == 1) updateRoadWarning();
    });
    SSCheck_Z01_2.onClick = [this] { updateRoadWarning(); };
    ImN_Z01_2.onChange([this](int i) {
        if (i == 0) ShowFloorAreaRatioHint();
    });
    ImN_Z01_3.onChange([this](int i) {
        if (i >= 8 && i <= 10) ShowFloorAreaRatioHint();
        if (i == 13) ShowFloorAreaRatioHint();
    });
    ImT_Z01_3.onChange([this](int i) {
        typedWordCode(3, i);
        if (i == 13) ShowFloorAreaRatioHint();
    });

    // Pickers on focus; Enter moves on.
    auto wireTexts = [this](forms::ControlArray<forms::TextBox>& a, int group) {
        a.onGotFocus([this, group](int i) { showPicker(group, i); });
        a.onKeyDown([this, group](int i, int& key, int) { enterKey(group, false, i, key); });
    };
    wireTexts(ImT_Z01_1, 1);
    wireTexts(ImT_Z01_2, 2);
    wireTexts(ImT_Z01_3, 3);
    wireTexts(ImT_Z01_4, 4);
    ImN_Z01_2.onKeyDown([this](int i, int& key, int) { enterKey(2, true, i, key); });
    ImN_Z01_3.onKeyDown([this](int i, int& key, int) { enterKey(3, true, i, key); });
    ImN_Z01_4.onKeyDown([this](int i, int& key, int) {
        if (key == 13) CalcZouseiCost();
        enterKey(4, true, i, key);
    });
    ImN_Z01_5.onKeyDown([this](int i, int& key, int) {
        if (key == 13) CalcZouseiCost();
        enterKey(5, true, i, key);
    });
    for (auto* a : {&ImN_Z01_2, &ImN_Z01_3, &ImN_Z01_4, &ImN_Z01_5}) a->onGotFocus([this](int) { HidePicker(); });

    // Double-click: a year box takes this year of its era; a listed text clears and lists again.
    ImN_Z01_1.onDblClick([this](int i) {
        for (int y : {1, 5, 24, 27, 34, 37, 40, 43})
            if (i == y && ImN_Z01_1[i].value() == 0)
                ImN_Z01_1[i].setValue(QvGlobal::LeadingNumber(KELMAR::FormatEraDate(QvGlobal::NowText().substr(0, 10), "ee")));
        if (i == 31) openRateTable(-1);
    });
    auto clearAndList = [this](forms::ControlArray<forms::TextBox>& a, int group, int i) {
        const Z01Pick* p = z01PickOf(group, i);
        if (!p) return;
        if (p->bytes == 0) {
            // A phrase field registers its text in its master.
            z01Quietly([&] {
                const std::string path = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + p->file;
                core::openFile().CurrentMdbPath = path;
                KELMAR::AddToCurrentMaster(p->length, a[i].text());
            });
        } else {
            a[i].setText("");
            if (group <= 3) cases::caseState().TextCodesZ01(i, group) = 0;
            if (group == 1 && i == 8) CheckTotiShubetu();
        }
        pickIndex_[group] = -1;
        showPicker(group, i);
    };
    ImT_Z01_1.onDblClick([this, clearAndList](int i) { clearAndList(ImT_Z01_1, 1, i); });
    ImT_Z01_2.onDblClick([this, clearAndList](int i) { clearAndList(ImT_Z01_2, 2, i); });
    ImT_Z01_3.onDblClick([this, clearAndList](int i) { clearAndList(ImT_Z01_3, 3, i); });
    ImT_Z01_4.onDblClick([this, clearAndList](int i) { clearAndList(ImT_Z01_4, 4, i); });

    // Buttons.
    CSCmdBtn_Z01_1.onClick([this](int i) {
        HidePicker();
        auto& codes = cases::caseState().TextCodesZ01;
        if (i == 0) {
            OpenCaseList();
        } else if (i == 7) {
            ListCurrentName();
        } else if (i == 1 || i == 2) {
            const int first = i == 1 ? 16 : 20;
            for (int k = first; k <= first + 3; ++k) ImN_Z01_1[k].setValue(0.0);
            ImT_Z01_1[i == 1 ? 12 : 13].setText("");
            codes(i == 1 ? 12 : 13, 1) = 0;
        } else if (i == 5) {
            if (forms::MsgBox("管理番号を事例番号へコピーします。よろしいですか？", forms::vbQuestion | forms::vbOKCancel) !=
                forms::vbOK)
                return;
            ImT_Z01_1[2].setText(ImT_Z01_1[0].text());
            ImN_Z01_1[4].setValue(ImN_Z01_1[0].value());
        } else if (i == 6) {
            if (forms::MsgBox("事例番号をクリアします。よろしいですか？", forms::vbQuestion | forms::vbOKCancel) != forms::vbOK)
                return;
            ImT_Z01_1[2].setText("");
            ImN_Z01_1[4].setValue(0.0);
        }
    });
    CSCmdBtn2.onClick([this](int) { ShozaiBunkatu(false); });
    PanSearchDisp.onClick([this](int i) {
        HidePicker();
        if (i == 2) ZpfSearchReDisp(true, "");
        if (i == 3) {
            Spd.setMaxRows(0);
            UpdateListPane();
            searched_ = true;
        }
    });
    Spd.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        if (newRow >= 1 && newRow != row && !loadingRow_) SelectListRow(newRow);
    };
    Spd.onGotFocus = [this] { HidePicker(); };
    CSCmdBtn_Z01_3.onClick([this](int) {
        HidePicker();
        for (int k = 8; k <= 10; ++k) ImN_Z01_3[k].setValue(0.0);
        for (int k = 4; k <= 10; ++k) {
            ImT_Z01_3[k].setText("");
            cases::caseState().TextCodesZ01(k, 3) = 0;
        }
    });
    CSCmd_T01_2.onClick([this](int i) {
        HidePicker();
        if (i == 2) LoadEnvironmentDefaults();
        if (i == 3) SaveEnvironmentDefaults();
    });
    CSCmdBtn_Z01_4.onClick([this](int i) { GridRowCommand(i); });
    CSCmdBtn_Z01_5.onClick([this](int i) { openRateTable(i); });
    for (int i = 0; i <= 2; ++i) CSCmdBtn_Z01_5[i].setEnabled(SO_JITEN::Available());

    onLoad = [this] {
        // The time adjustments (shown twice for the raw land) are the dates' and rates' under 自動計算.
        Sou_jirei::LockTimeAdjustments(*this, z01AutoTimeAdjust());
        ImN_Z01_1[31].setLocked(z01AutoTimeAdjust() == 1);
        picker_ = std::make_unique<masters::ui::frmListBox_KAN>();
        picker_->Load();
        picker_->setOwner(this);
        picker_->ListEnter = [this](const std::string& row) { pr_fmListBox_ListEnter(row); };
    };
    cmdClosePic.onClick = [this] { showPicPane(-1); };
    chkZoom.onClick = [this] {
        if (!PanPic.visible()) return;
        showPicPane(0);
        const cases::CaseKey key = cases::caseState().CurrentCaseZ01;
        if (!key.isNoKey()) Sou_jirei::LoadCardMapImages(*this, key.name, key.number);
    };
    onActivate = [this] {
        if (!activated_) {
            activated_ = true;
            chkZoom.setValue(QvGlobal::LeadingInt(KELMAR::ReadKelmarIni("Qv_SO_Z01", "chkZoom")) != 0 ? 1 : 0);
            ShowFloorAreaRatioHint();
            ShowSection(0);
        }
        const int width = QvGlobal::LeadingInt(KELMAR::ReadKelmarIni("Qv_SO_Z01", "PanPicWidth"));
        showPicPane(width > 0 ? width : -1);
        ZpfRe_Disp();
        // Back from the drawing window (or any other): the drawings as the register holds them.
        const cases::CaseKey key = cases::caseState().CurrentCaseZ01;
        if (!key.isNoKey()) Sou_jirei::LoadCardMapImages(*this, key.name, key.number);
    };
    onQueryUnload = [this](bool& cancel, int) { formQueryUnload(cancel); };
    onUnload = [this] {
        if (picker_) picker_->Unload();
        picker_.reset();
    };
    layoutCard();
    // No box or item cell takes more than its field holds.
    cases::fitDevelopmentCard(*this);
}

Qv_SO_Z01::~Qv_SO_Z01() = default;

Qv_SO_Z01& Qv_SO_Z01::instance() {
    return dynamic_cast<Qv_SO_Z01&>(cases::storeCard<cases::DevelopmentCard>("Qv_SO_Z01", "造成事例マスタ").cardForm());
}

void Qv_SO_Z01::setPrintDialog(PrintDialog dialog) { printDialogSlot() = std::move(dialog); }

// --- layout --------------------------------------------------------------------------------------

void Qv_SO_Z01::layoutCard() {
    using forms::stretch;
    std::vector<forms::LayoutItem> top;
    for (int i = 0; i < kSections; ++i) top.push_back(forms::Cell(&MenuButton[i]).item);
    top.push_back(forms::Cell(&LabelTop).item);
    top.push_back(stretch());
    row(top, &SSPanelTop);
    row({&SSActiveToolBars1});
    Spt.addPane(PanLeft, 0);
    Spt.addPane(PanRight, 0);
    Spt.addPane(PanPic, 0);
    Spt.setPaneVisible(0, false);
    Spt.setPaneVisible(2, false);
    PanLeft.setVisible(false);
    PanPic.setVisible(false);
    row(std::vector<forms::LayoutItem>{forms::grow(Spt)}, nullptr, true);
    row({&PanSearchDisp[2], &PanSearchDisp[3], stretch()}, &PanLeft);
    row({&Line2}, &PanLeft);
    row(std::vector<forms::LayoutItem>{forms::grow(Spd)}, &PanLeft, true);
    row({&SSPanelTop}, &PanRight);
    row(std::vector<forms::LayoutItem>{forms::grow(SSScrollMain)}, &PanRight, true);
    Sou_jirei::LayoutPicturePane(*this);

    auto size = [](forms::Control& c, int w) { c.setSize(w, 300); };
    for (int i = 0; i <= 45; ++i) size(ImN_Z01_1[i], 1000);
    for (int i : {8, 9, 11, 12, 30, 33}) size(ImN_Z01_1[i], 1500);
    for (int i = 0; i <= 8; ++i) size(ImN_Z01_2[i], 1000);
    for (int i = 0; i <= 16; ++i) size(ImN_Z01_3[i], 1100);
    for (int i = 0; i <= 15; ++i) size(ImN_Z01_4[i], 1300);
    for (int i = 0; i <= 16; ++i) size(ImN_Z01_5[i], 1300);
    for (auto* a : {&ImT_Z01_1, &ImT_Z01_2, &ImT_Z01_3, &ImT_Z01_4})
        for (int i = 0; a->exists(i); ++i) size((*a)[i], 2400);
    for (int i : {1, 5, 18, 19, 25, 26, 27, 28}) size(ImT_Z01_1[i], 700);
    for (int i : {21}) size(ImT_Z01_1[i], 500);
    for (int i : {29, 30, 9}) size(ImT_Z01_1[i], 1400);
    for (int i : {0, 12, 13}) size(ImT_Z01_1[i], 3000);
    for (int i : {6, 7, 10, 11, 31}) size(ImT_Z01_1[i], 6000);
    for (int i : {1, 2, 9, 11, 15, 16, 17}) size(ImT_Z01_2[i], 1000);
    for (int i : {0, 18, 22, 23, 25}) size(ImT_Z01_2[i], 9000);
    for (int i : {0, 1, 2, 5, 7, 9}) size(ImT_Z01_3[i], 1000);
    for (int i : {6, 8, 10}) size(ImT_Z01_3[i], 1400);
    for (int i : {23, 24}) size(ImT_Z01_3[i], 12000);
    for (int i = 0; i <= 5; ++i) size(ImT_Z01_4[i], 3600);

    // Section 1: 所在及び地番.
    forms::Control* s1 = &SSPanel_Z01_1;
    auto& t1 = ImT_Z01_1;
    auto& n1 = ImN_Z01_1;
    row({&SSOption_Z01_1[2], &SSOption_Z01_1[3]}, &fraKoukai);
    row({&SSOption_Z01_1[4], &SSOption_Z01_1[5]}, &fraKubun);
    row({"管理番号（整理番号）", &t1[0], "－", &n1[0], "ここでEnter", &MsgPanelKanriNo[0], &fraKubun, &fraKoukai, stretch()}, s1);
    row({"価格時点", &t1[1], &n1[1], "年", "県ｺｰﾄﾞ", &n1[2], "市区町村ｺｰﾄﾞ", &n1[3], &SikuName_Z01_1, stretch()}, s1);
    row({"事例番号", &t1[2], "－", &n1[4], &CSCmdBtn_Z01_1[5], &CSCmdBtn_Z01_1[6], stretch()}, s1);
    row({"評価員", &t1[3], "分科会", &t1[4], "調査年月日", &t1[5], &n1[5], "年", &n1[6], "月", &n1[7], "日", stretch()}, s1);
    row({"郵便番号 検索文字（半角ｶﾅ）", &t1[29], "７桁番号( - ﾅｼ )", &t1[30], stretch()}, s1);
    row({"団地名 / 開発業者名等", &t1[7], stretch()}, s1);
    row({"所在及び地番", &t1[6], "※所在は大字以降を入力する", stretch()}, s1);
    row({"印刷用所在地", &t1[31], &CSCmdBtn2[4], stretch()}, s1);
    row({&MsgPanel_Z01_1[6], &t1[8], &MsgPanel_Z01_1[5], stretch()}, s1);
    row({"造成全面積㎡", &n1[8], "分譲可能面積㎡", &n1[9], "区画数", &n1[10], "既存公共用地面積㎡", &n1[11], stretch()}, s1);
    row({"１画地平均面積㎡", &n1[12], "有効宅地化率％", &n1[13], stretch()}, s1);
    row({"主要接続道路 種類", &t1[9], "道路名", &t1[10], "幅員ｍ", &n1[14], "距離ｍ", &n1[15], stretch()}, s1);
    row({"周辺地域の土地の利用の現況", &t1[11], stretch()}, s1);
    row({"付近の標準地等 標準地番号", &n1[16], &n1[17], &t1[12], &n1[18], "－", &n1[19], &CSCmdBtn_Z01_1[1], stretch()}, s1);
    row({"基準地番号", &n1[20], &n1[21], &t1[13], &n1[22], "－", &n1[23], &CSCmdBtn_Z01_1[2], &MsgPanel_Z01_1[0], stretch()}, s1);
    row({"事情の有無", &t1[21], "事情の内容", &t1[22], "（限定価格）", &t1[23], stretch()}, s1);
    row({"・その他の時の入力", &t1[24], &MsgPanel_Z01_1[2], stretch()}, s1);
    row({"事例収集源 素地: 契約当事者", &t1[14], "その他の時", &t1[15], stretch()}, s1);
    row({"造成工事費等: 契約当事者", &t1[16], "その他の時", &t1[17], stretch()}, s1);
    row({"取得時点", &t1[18], &n1[24], "年", &n1[25], "月", &n1[26], "日～", &t1[19], &n1[27], "年", &n1[28], "月", &n1[29], "日",
         stretch()},
        s1);
    row({"補正率±％", &n1[32], &MsgPanel_Z01_1[1], stretch()}, s1);
    row({"現況地目", &t1[20], "取得価格 円／㎡", &n1[30], "時点修正 /100", &n1[31], "補修正後の価格 円／㎡", &n1[33], stretch()}, s1);
    row({"造成工事期間", &t1[25], &n1[34], "年", &n1[35], "月", &n1[36], "日～", &t1[26], &n1[37], "年", &n1[38], "月", &n1[39],
         "日", stretch()},
        s1);
    row({"販売期間", &t1[27], &n1[40], "年", &n1[41], "月", &n1[42], "日～", &t1[28], &n1[43], "年", &n1[44], "月", &n1[45], "日",
         stretch()},
        s1);
    core::CheckDateBoxes({&t1[1], &n1[1]});
    core::CheckDateBoxes({&t1[5], &n1[5], &n1[6], &n1[7]});
    // 取得時点, 造成工事期間 and 販売期間, each from and to: the era box and the first of its three.
    const int periods[][2] = {{18, 24}, {19, 27}, {25, 34}, {26, 37}, {27, 40}, {28, 43}};
    for (const auto& [era, year] : periods) core::CheckDateBoxes({&t1[era], &n1[year], &n1[year + 1], &n1[year + 2]});

    // Section 2: 街路・交通・環境.
    forms::Control* s2 = &SSPanel_Z01_2;
    auto& t2 = ImT_Z01_2;
    auto& n2 = ImN_Z01_2;
    row({"地域の特性", &t2[0], stretch()}, s2);
    row({"前面道路 方位", &t2[1], &SSCheck_Z01_2, &MsgPanel_Z01_2[0], "幅員ｍ", &n2[0], stretch()}, s2);
    row({"歩道の状態", &t2[2], "舗装の状態", &t2[3], stretch()}, s2);
    row({"種類", &t2[4], "道路名", &t2[5], "系統・連続性", &t2[6], stretch()}, s2);
    row({"最寄り駅", &t2[7], "線", &t2[8], "駅から", &t2[9], "道路距離ｍ", &n2[1], "直線距離ｍ", &n2[2], stretch()}, s2);
    row({"最寄りバス停", &t2[10], "停留所から", &t2[11], "道路距離ｍ", &n2[3], "直線距離ｍ", &n2[4], stretch()}, s2);
    row({"最寄り公共施設", &t2[12], "道路距離ｍ", &n2[5], "最寄り商業施設", &t2[13], "道路距離ｍ", &n2[6], stretch()}, s2);
    row({"その他", &t2[14], "道路距離ｍ", &n2[7], stretch()}, s2);
    row({"環境条件: 日照・通風等", &t2[15], "地質・地盤・地勢等", &t2[16], "眺望・景観等", &t2[17], &CSCmd_T01_2[2], &CSCmd_T01_2[3],
         stretch()},
        s2);
    row({"隣接不動産等周囲の状態", &t2[18], &CSCmdBtn_Z01_2[0], stretch()}, s2);
    row({"水道", &t2[19], "ガス", &t2[20], "公共下水道", &t2[21], stretch()}, s2);
    row({"周辺地域の状況", &t2[22], stretch()}, s2);
    row({"市街化進行の程度", &t2[23], stretch()}, s2);
    row({"危険・嫌悪施設の状態", &t2[24], "道路距離ｍ", &n2[8], stretch()}, s2);
    row({"その他", &t2[25], stretch()}, s2);

    // Section 3: 画地・行政・備考.
    forms::Control* s3 = &SSPanel_Z01_3;
    auto& t3 = ImT_Z01_3;
    auto& n3 = ImN_Z01_3;
    row({"規模 公簿㎡", &n3[0], "実測㎡", &n3[1], "（うち私道㎡）", &n3[2], "間口ｍ", &n3[3], "奥行ｍ", &n3[4], stretch()}, s3);
    row({"高低差", &t3[0], &n3[5], "～", &n3[6], "ｍ", "傾斜度", &t3[1], "向", &t3[2], &n3[7], "゜", "形状", &t3[3], stretch()}, s3);
    row({"接面状況", &t3[4], "※ 前面道路を除く", &CSCmdBtn_Z01_3[0], stretch()}, s3);
    for (int k = 0; k < 3; ++k)
        row({"側道・背面道等", &t3[5 + 2 * k], "方", "幅員ｍ", &n3[8 + k], "舗装", &t3[6 + 2 * k], stretch()}, s3);
    row({"その他", &t3[11], "区域区分", &t3[12], "主たる用途地域", &t3[13], stretch()}, s3);
    for (int k = 0; k < 4; ++k) row({"その他の地域・地区等", &t3[14 + 2 * k], "その他の時", &t3[15 + 2 * k], stretch()}, s3);
    row({"建蔽率 指定％", &n3[11], "基準％", &n3[12], "容積率 指定％", &n3[13], "基準％", &n3[14], &Label_KYouseki_Z01_3, stretch()}, s3);
    row({"防火地域", &t3[22], "図面縮尺: 位置図面 １／", &n3[15], "地形図面 １／", &n3[16], stretch()}, s3);
    row({"その他特記事項", &t3[23], stretch()}, s3);
    row({"備　考", &t3[24], stretch()}, s3);

    // Section 4: 造成工事費の内訳.
    forms::Control* s4 = &SSPanel_Z01_4;
    auto& t4 = ImT_Z01_4;
    auto& n4 = ImN_Z01_4;
    row({&vaSpread_Z01_4[0], &vaSpread_Z01_4[1], &vaSpread_Z01_4[2], stretch()}, s4);
    row({&CSCmdBtn_Z01_4[0], &CSCmdBtn_Z01_4[1], "直接工事費", &CSCmdBtn_Z01_4[2], &CSCmdBtn_Z01_4[3], "間接工事費",
         &CSCmdBtn_Z01_4[4], &CSCmdBtn_Z01_4[5], "付帯費用", stretch()},
        s4);
    for (int k = 0; k < 3; ++k)
        row({"標準化補正±", &t4[k], &n4[k], "％", "標準化補正±", &t4[3 + k], &n4[4 + k], stretch()}, s4);
    row({"造成工事費 標準化補正率％", &n4[3], "付帯費用 標準化補正率％", &n4[7], stretch()}, s4);
    row({"①素地価格 円／㎡", &n4[8], "②造成工事費 円／㎡", &n4[9], "③付帯費用 円／㎡", &n4[10], "④①＋②＋③ 円／㎡", &n4[11],
         stretch()},
        s4);
    row({"⑤有効宅地化率％", &n4[12], "⑥再調達原価④÷⑤ 円／㎡", &n4[13], "⑦減価修正 ／100", &n4[14], "積算価格⑥×⑦ 円／㎡",
         &n4[15], stretch()},
        s4);

    // Section 5: 補正の内容.
    forms::Control* s5 = &SSPanel_Z01_5;
    auto& n5 = ImN_Z01_5;
    row({"素地の取得価格（円／㎡）", &n5[0], "事情補正 100 /", &n5[1], "月率変動率", &n5[2], &CSCmdBtn_Z01_5[0], "時点修正 /100",
         &n5[3], &Label_Jiten_Syuusei_Z01_5[0], stretch()},
        s5);
    row({"素地の補修正後の価格（円／㎡）", &n5[4], stretch()}, s5);
    row({"造成工事費（円／㎡）", &n5[5], "標準化補正 100 /", &n5[6], "月率変動率", &n5[7], &CSCmdBtn_Z01_5[1], "/100", &n5[8],
         &Label_Jiten_Syuusei_Z01_5[1], stretch()},
        s5);
    row({"造成後の補修正後の価格（円／㎡）", &n5[9], stretch()}, s5);
    row({"付帯費用（円／㎡）", &n5[10], "標準化補正 100 /", &n5[11], "月率変動率", &n5[12], &CSCmdBtn_Z01_5[2], "/100", &n5[13],
         &Label_Jiten_Syuusei_Z01_5[2], stretch()},
        s5);
    row({"付帯費用の補修正後の価格（円／㎡）", &n5[14], stretch()}, s5);
    row({"有効宅地化率で除した価格（円／㎡）", &n5[16], "（", &n5[15], "％　）", &SSCmdHjn_Z01_5[0], stretch()}, s5);
    row({"※事例カードの統一フォーマット項目にありません。", stretch()}, s5);
    forms::Panel* inner[kSections] = {&SSPanel_Z01_1, &SSPanel_Z01_2, &SSPanel_Z01_3, &SSPanel_Z01_4, &SSPanel_Z01_5};
    for (int i = 0; i < kSections; ++i) {
        row({inner[i]}, &SSPanel_Z01[i]);
        row({&SSPanel_Z01[i]}, &SSScrollMain);
    }
}

// --- arithmetic ----------------------------------------------------------------------------------

cases::DevelopmentCost Qv_SO_Z01::costValues() {
    cases::DevelopmentCost v;
    for (int i = 0; i <= 45; ++i) v.n1[size_t(i)] = ImN_Z01_1[i].value();
    for (int i = 0; i <= 15; ++i) v.n4[size_t(i)] = ImN_Z01_4[i].value();
    for (int i = 0; i <= 16; ++i) v.n5[size_t(i)] = ImN_Z01_5[i].value();
    for (int g = 0; g < 3; ++g)
        for (int r = 1; r <= cases::DevelopmentCost::kLastRow[g]; ++r)
            for (int k = 0; k < 2; ++k)
                v.cell[size_t(g)][size_t(r)][size_t(k)] = cases::leadingNumber(vaSpread_Z01_4[g].GetText(2 + k, r));
    return v;
}

void Qv_SO_Z01::putCostValues(const cases::DevelopmentCost& v) {
    forms::Form::BlockEvents quiet(*this);
    auto put = [](forms::NumberBox& b, double x) {
        if (b.value() != x) b.setValue(x);
    };
    put(ImN_Z01_1[13], v.n1[13]);
    put(ImN_Z01_1[33], v.n1[33]);
    for (int i = 0; i <= 15; ++i) put(ImN_Z01_4[i], v.n4[size_t(i)]);
    for (int i = 0; i <= 16; ++i) put(ImN_Z01_5[i], v.n5[size_t(i)]);
    for (int g = 0; g < 3; ++g)
        for (int r = 1; r <= cases::DevelopmentCost::kLastRow[g]; ++r)
            for (int k = 0; k < 2; ++k) {
                const double x = v.cell[size_t(g)][size_t(r)][size_t(k)];
                const std::string now = vaSpread_Z01_4[g].GetText(2 + k, r);
                // A cell of 0 shows empty; a cell the arithmetic left alone keeps its text.
                if (cases::leadingNumber(now) != x || (x == 0 && !now.empty() && r > cases::DevelopmentCost::kItemRows[g]))
                    vaSpread_Z01_4[g].SetText(2 + k, r, x == 0 ? std::string() : cases::cellTextOf(x));
            }
}

void Qv_SO_Z01::lockWorkedCells() {
    // The amount after standardisation of an item row with an amount is that amount times the
    // factor, worked out again as the cell is left: locked, so that Enter, Tab and a click pass it
    // by. A row without an amount keeps what the user types there and counts it.
    for (int g = 0; g < 3; ++g) {
        auto& grid = vaSpread_Z01_4[g];
        for (int r = 1; r <= cases::DevelopmentCost::kItemRows[g]; ++r) {
            const long worked = cases::leadingNumber(grid.GetText(2, r)) != 0 ? 1L : 0L;
            if (grid.cellLong(3, r, forms::CellProp::Lock) != worked) grid.setCellProp(3, r, forms::CellProp::Lock, worked);
        }
    }
}

void Qv_SO_Z01::CalcZouseiCost() {
    if (calculating_) return;
    calculating_ = true;
    try {
        cases::DevelopmentCost v = costValues();
        cases::CalcZouseiCost(v);
        putCostValues(v);
        lockWorkedCells();
    } catch (...) {
        calculating_ = false;
        throw;
    }
    calculating_ = false;
}

void Qv_SO_Z01::recalcAfterEdit() {
    if (isLoading() || cases::caseState().CardLoadingZ01) return;
    CalcZouseiCost();
}

void Qv_SO_Z01::GridRowCommand(int index) {
    HidePicker();
    const int g = index / 2;
    if (g < 0 || g > 2) return;
    const bool insert = index % 2 == 0;
    auto& grid = vaSpread_Z01_4[g];
    const int limit = cases::DevelopmentCost::kItemRows[g];
    const int r = grid.ActiveRow();
    if (r >= 1 && r <= limit) {
        // "###": the row number without padding.
        const std::string question = std::to_string(r) + (insert ? "行目に行を挿入しても良いですか？" : "行目を削除しても良いですか？");
        if (forms::MsgBox(question, forms::vbQuestion | forms::vbOKCancel) == forms::vbOK) {
            forms::Form::BlockEvents quiet(*this);
            auto copyRow = [&grid](int from, int to) {
                grid.SetText(1, to, grid.GetText(1, from));
                for (int c = 2; c <= 3; ++c) {
                    const double x = cases::leadingNumber(grid.GetText(c, from));
                    grid.SetText(c, to, x == 0 ? std::string() : cases::cellTextOf(x));
                }
            };
            if (insert) {
                for (int i = limit - 1; i >= r; --i) copyRow(i, i + 1);
                for (int c = 1; c <= 3; ++c) grid.SetText(c, r, "");
            } else {
                for (int i = r; i <= limit - 1; ++i) copyRow(i + 1, i);
                for (int c = 1; c <= 3; ++c) grid.SetText(c, limit, "");
            }
        }
    }
    CalcZouseiCost();
}

void Qv_SO_Z01::redrawTimeAdjustment() {
    if (isLoading() || cases::caseState().CardLoadingZ01) return;
    z01Quietly([&] { Sou_jirei::CalcJitenSyuusei(*this, z01AutoTimeAdjust(), 0); });
    CalcZouseiCost();
}

void Qv_SO_Z01::openRateTable(int button) {
    HidePicker();
    auto& t = core::timeAdjustment();
    auto era = [this](int box) { return cases::caseState().TextCodesZ01(box, 1); };
    // Transaction date per trigger: the end of 取得時点, the end and the start of 造成工事期間.
    int eraBox = 19, y = 27;
    if (button == 1) eraBox = 26, y = 37;
    if (button == 2) eraBox = 25, y = 34;
    t.MonthlyRate = button < 0 ? 0 : ImN_Z01_5[button == 0 ? 2 : button == 1 ? 7 : 12].value();
    const double year = ImN_Z01_1[y].value();
    t.TransactionYear = year == 0 ? 0 : era(eraBox) + year;
    t.TransactionMonth = ImN_Z01_1[y + 1].value();
    t.TransactionDay = ImN_Z01_1[y + 2].value();
    const double priceYear = ImN_Z01_1[1].value();
    t.ValuationYear = priceYear == 0 ? 0 : era(1) + priceYear;
    t.ValuationMonth = 1;
    t.ValuationDay = 1;
    core::openFile().CurrentSheetName = button < 0 ? "Qv_SO_Z01_1" : "Qv_SO_Z01_5_" + std::to_string(button + 1);
    if (!SO_JITEN::Disp()) return;
    CalcZouseiCost();
    if (button >= 0 && !cases::caseState().CardLoadingZ01)
        z01Quietly([&] { Sou_jirei::CalcJitenSyuusei(*this, z01AutoTimeAdjust(), button + 1); });
}

// --- life cycle ----------------------------------------------------------------------------------

void Qv_SO_Z01::Disp(forms::Form* caller, int largeFactory) {
    Load();
    caller_ = caller;
    large_ = largeFactory;
    auto& st = cases::caseState();
    const cases::CaseKey key = st.CurrentCaseZ01;
    {
        forms::Form::BlockEvents quiet(*this);
        ImT_Z01_1[0].setText(key.name);
        ImN_Z01_1[0].setValue(key.number);
    }
    LabelTop.setCaption(key.name + "－" + (key.number == 0 ? std::string() : cases::cellTextOf(key.number)));
    st.NoSaveBeforeLoadZ01 = 1;
    Sou_jirei::ClearZ01Card(0);
    int address = 0;
    if (!key.isNoKey()) Sou_jirei::LoadZ01(std::nullopt, 0, address);
    st.NoSaveBeforeLoadZ01 = 0;
    searched_ = false;
    Spd.setMaxRows(0);
    UpdateListPane();
    zpfInit();
    CalcZouseiCost();
    if (caller_) caller_->Hide();
    Show();
}

void Qv_SO_Z01::zpfInit() {
    z01Quietly([&] { SSScrollMain.setVPosition(0); });
    updateMapTool();
    const bool large = large_ != 0;
    const forms::Color bar = large ? kZ01Green : kZ01Purple;
    MenuButton[0].setBackColor(bar);
    SSPanelTop.setBackColor(bar);
    // The series of the caller decides, whatever the loaded case held; the next save stores it.
    SSOption_Z01_1[4].setEnabled(!large);
    SSOption_Z01_1[5].setEnabled(large);
    SSOption_Z01_1[large ? 5 : 4].setValue(true);
}

void Qv_SO_Z01::ZpfRe_Disp() {
    auto& st = cases::caseState();
    if (st.NoSaveBeforeLoadZ01 == 1) {
        int address = 0;
        Sou_jirei::LoadZ01(std::nullopt, large_ != 0 ? 1 : 0, address);
        st.NoSaveBeforeLoadZ01 = 0;
        zpfInit();
    }
    if (!st.CurrentCaseZ01.isNoKey()) {
        CalcZouseiCost();
        z01Quietly([&] { Sou_jirei::CalcJitenSyuusei(*this, 0, 0); });
    }
}

void Qv_SO_Z01::reloadCurrentKey() {
    int address = 0;
    Sou_jirei::LoadZ01(std::nullopt, large_ != 0 ? 1 : 0, address);
    zpfInit();
}

void Qv_SO_Z01::formQueryUnload(bool& cancel) {
    HidePicker();
    try {
        Sou_jirei::SaveZ01();
    } catch (const std::exception& e) {
        forms::MsgBox("保存できませんでした。" + forms::errorWords(e), forms::vbExclamation);
        cancel = true;
        return;
    }
    saveListPane();
    KELMAR::WriteKelmarIni("Qv_SO_Z01", "PanPicWidth", PanPic.visible() ? std::to_string(Spt.paneSizes().at(2)) : "0");
    KELMAR::WriteKelmarIni("Qv_SO_Z01", "chkZoom", chkZoom.value() ? "1" : "0");
    cases::caseState().CurrentCaseZ01 = {};
    if (caller_) {
        forms::Form* c = caller_;
        caller_ = nullptr;
        c->Show();
    }
}

void Qv_SO_Z01::emptyKey() {
    auto& st = cases::caseState();
    st.CurrentCaseZ01 = {};
    {
        forms::Form::BlockEvents quiet(*this);
        ImT_Z01_1[0].setText("");
        ImN_Z01_1[0].setValue(0.0);
    }
    Sou_jirei::ClearZ01Card(large_ != 0 ? 1 : 0);
    zpfInit();
    CalcZouseiCost();
}

void Qv_SO_Z01::showPicPane(int width) { Sou_jirei::ShowPicturePane(*this, width, chkZoom.value() != 0); }

void Qv_SO_Z01::updateMapTool() {
    // The drawing window works on a case with a key.
    const bool key = !KELMAR::TrimBlanks(ImT_Z01_1[0].text()).empty() || ImN_Z01_1[0].value() != 0;
    SSActiveToolBars1.setToolEnabled("ID_図面設定", key && KAN_MAP::Available());
}

// --- tools ---------------------------------------------------------------------------------------

void Qv_SO_Z01::ShowSection(int i) {
    HidePicker();
    if (i < 0 || i >= kSections) return;
    const forms::Color bar = large_ != 0 ? kZ01Green : kZ01Purple;
    for (int k = 0; k < kSections; ++k) {
        MenuButton[k].setBackColor(k == i ? bar : kZ01ButtonFace);
        MenuButton[k].setForeColor(k == i ? forms::Color(0xFFFFFF) : forms::Color(0));
    }
    z01Quietly([&] { SSScrollMain.ScrollToControl(SSPanel_Z01[i]); });
}

void Qv_SO_Z01::OnToolbarCommand(const std::string& id) {
    HidePicker();
    auto& st = cases::caseState();
    if (id == "ID_前の事例" || id == "ID_次の事例") {
        // With a list the rows are walked in list order; without, the cases of the card's series.
        if (Spd.MaxRows() > 0) {
            StepListRow(id == "ID_前の事例" ? 1 : 2);
        } else {
            int address = 0;
            Sou_jirei::LoadZ01(id == "ID_前の事例" ? 1 : 2, large_ != 0 ? 1 : 0, address);
        }
        zpfInit();
        z01Quietly([&] { Sou_jirei::CalcJitenSyuusei(*this, 0, 0); });
        CalcZouseiCost();
        ShowSection(0);
    } else if (id == "ID_保存") {
        // Stored first, a failure said as one; then read back as stored.
        try {
            Sou_jirei::SaveZ01();
        } catch (const std::exception& e) {
            forms::MsgBox("保存できませんでした。" + forms::errorWords(e), forms::vbExclamation);
            return;
        }
        reloadCurrentKey();
        QvGlobal::FocusControl(*this, ImT_Z01_1[0]);
    } else if (id == "ID_印刷") {
        reloadCurrentKey();
        if (auto& dialog = printDialogSlot()) {
            dialog(*this);
        } else {
            Qv_SO_Z01_P01 print;
            print.Load();
            print.Show(true);
            if (print.isLoaded()) print.Unload();
        }
        st.NoSaveBeforeLoadZ01 = 0;
    } else if (id == "ID_クリア") {
        if (forms::MsgBox("画面をクリアしても良いですか？", forms::vbQuestion | forms::vbYesNo) == forms::vbYes) {
            Sou_jirei::SaveZ01();
            emptyKey();
        }
        if (searched_) ZpfSearchReDisp(false, "");
    } else if (id == "ID_ﾃﾞｰﾀ削除") {
        const cases::CaseKey key = st.CurrentCaseZ01;
        if (key.isNoKey()) return;
        if (forms::MsgBox("この事例を削除しても良いですか？", forms::vbQuestion | forms::vbYesNo) != forms::vbYes) return;
        // All four tables of the key go in one transaction, or none does.
        try {
            Sou_jirei::DeleteZouseiCase(developmentFile(), key.name, key.number);
        } catch (const std::exception& e) {
            forms::MsgBox("削除できませんでした。" + forms::errorWords(e), forms::vbExclamation);
            return;
        }
        st.CurrentCaseZ01 = {};
        // The card is emptied first, so the search re-selects nothing; a list kept as it was (no
        // stored search method) loses the deleted case's row, which could never load again.
        emptyKey();
        if (searched_) ZpfSearchReDisp(false, "");
        KELMAR::DropListRows(Spd, key.name, key.number);
        UpdateListPane();
        QvGlobal::FocusControl(*this, ImT_Z01_1[0]);
        if (Spd.MaxRows() > 0) SelectListRow(Spd.ActiveRow() >= 1 ? std::min(Spd.ActiveRow(), Spd.MaxRows()) : 1);
    } else if (id == "ID_管理・事例番号置換") {
        // The number replacement lives above this card; it is opened by its name. The case is kept
        // under its key and the card emptied first: its key may be the one that changes.
        auto dialog = forms::createForm("KAN_JireiKeyChange");
        if (!dialog) return;
        try {
            Sou_jirei::SaveZ01();
        } catch (const std::exception& e) {
            forms::MsgBox("保存できませんでした。" + forms::errorWords(e), forms::vbExclamation);
            return;
        }
        emptyKey();
        dialog->Load();
        dialog->Show(true);
        if (dialog->isLoaded()) dialog->Unload();
        if (searched_) ZpfSearchReDisp(false, "");
    } else if (id == "ID_一覧表示") {
        ShowListPane(true);
        SSActiveToolBars1.setToolVisible("ID_一覧表示", false);
        SSActiveToolBars1.setToolVisible("ID_一覧非表示", true);
    } else if (id == "ID_一覧非表示") {
        ShowListPane(false);
        SSActiveToolBars1.setToolVisible("ID_一覧表示", true);
        SSActiveToolBars1.setToolVisible("ID_一覧非表示", false);
    } else if (id == "ID_図面パネル") {
        showPicPane(0);
    } else if (id == "ID_図面設定") {
        if (!KAN_MAP::Available()) return;
        try {
            Sou_jirei::SaveZ01();
        } catch (const std::exception& e) {
            forms::MsgBox("保存できませんでした。" + forms::errorWords(e), forms::vbExclamation);
            return;
        }
        KAN_MAP::Disp(*this, ImT_Z01_1[0].text(), static_cast<long>(ImN_Z01_1[0].value()));
        Hide();
    } else if (id == "ID_データ授受" || id == "ID_データ授受公示" || id == "ID_データ授受調査") {
        if (!KAN_WizCRD::Available()) return;
        try {
            Sou_jirei::SaveZ01();
        } catch (const std::exception& e) {
            forms::MsgBox("保存できませんでした。" + forms::errorWords(e), forms::vbExclamation);
            return;
        }
        KAN_WizCRD::Disp(name(), "造成", large_, id == "ID_データ授受公示" ? 4 : id == "ID_データ授受調査" ? 5 : 1);
    } else if (id == "ID_FD復元" || id == "ID_MerovinZip読込") {
        // What is on the card is kept under its key before a restore can replace it.
        try {
            Sou_jirei::SaveZ01();
        } catch (const std::exception& e) {
            forms::MsgBox("保存できませんでした。" + forms::errorWords(e), forms::vbExclamation);
            return;
        }
        core::openFile().CurrentSheetName = name();
        SO_TXT_REST_Zip::Disp(large_, id == "ID_MerovinZip読込" ? 1 : 0);
    } else if (id == "ID_終了") {
        Unload();
    }
}

void Qv_SO_Z01::ShozaiBunkatu(bool silent) {
    HidePicker();
    if (!silent && forms::MsgBox("所在及び地番を、所在と地番にカットします。\r\nよろしいですか？",
                                 forms::vbQuestion | forms::vbOKCancel) != forms::vbOK)
        return;
    ImT_Z01_1[31].setText(KELMAR::StripLotNumber(ImT_Z01_1[6].text()));
}

// --- checks and hints ----------------------------------------------------------------------------

void Qv_SO_Z01::CheckTotiShubetu() {
    auto& st = cases::caseState();
    if (st.CardLoadingZ01) return;
    std::int32_t result = 0;
    if (!st.CurrentCaseZ01.isNoKey()) {
        const std::string code = KELMAR::TrimBlanks(ImT_Z01_1[8].text()).empty()
                                     ? std::string()
                                     : cases::cellTextOf(st.TextCodesZ01(8, 1));
        result = KELMAR::CheckLandKindCode(code, "造成");
    }
    if (result != 0) {
        MsgPanel_Z01_1[5].setCaption("↑" + KELMAR::LandKindErrorText(result));
        MsgPanel_Z01_1[5].setVisible(true);
        MsgPanel_Z01_1[6].setBackColor(0x0000FF);
        MsgPanel_Z01_1[6].setForeColor(0xFFFFFF);
    } else {
        MsgPanel_Z01_1[5].setVisible(false);
        MsgPanel_Z01_1[6].setBackColor(kZ01ButtonFace);
        MsgPanel_Z01_1[6].setForeColor(0);
    }
}

void Qv_SO_Z01::updateCorrectionWarning() {
    const std::string kind = KELMAR::TrimBlanks(ImT_Z01_1[22].text());
    const double s = ImN_Z01_1[32].value();
    MsgPanel_Z01_1[1].setVisible((kind == "売急ぎ" && s > 0) || (kind == "買進み" && s < 0));
}

void Qv_SO_Z01::updateCircumstanceNote() {
    auto& note = MsgPanel_Z01_1[2];
    note.setCaption("");
    note.setVisible(false);
    const std::string has = KELMAR::TrimBlanks(ImT_Z01_1[21].text());
    const bool kind = !KELMAR::TrimBlanks(ImT_Z01_1[22].text()).empty();
    const bool limited = !KELMAR::TrimBlanks(ImT_Z01_1[23].text()).empty();
    const bool other = !KELMAR::TrimBlanks(ImT_Z01_1[24].text()).empty();
    if (has == "無") {
        if (kind) note.setCaption("↓事情の内容あり");
        if (limited) note.setCaption("↓限定価格あり");
        if (other) note.setCaption("↓その他入力あり");
    } else if (has.empty() && (kind || limited || other)) {
        note.setCaption("↓事情の有無空欄");
    }
    note.setVisible(!note.caption().empty());
}

void Qv_SO_Z01::updateRoadWarning() {
    MsgPanel_Z01_2[0].setVisible(false);
    const std::string dir = KELMAR::TrimBlanks(ImT_Z01_2[1].text());
    if (SSCheck_Z01_2.value() == 1 && dir != "無" && !dir.empty()) MsgPanel_Z01_2[0].setVisible(true);
}

void Qv_SO_Z01::updateMunicipalityName() {
    std::string name;
    z01Quietly([&] { name = KELMAR::GetMunicipalityField(ImN_Z01_1[2].value(), ImN_Z01_1[3].value()); });
    SikuName_Z01_1.setCaption(name);
}

double Qv_SO_Z01::WidestRoadWidth() {
    double w = 0;
    for (double x : {ImN_Z01_2[0].value(), ImN_Z01_3[8].value(), ImN_Z01_3[9].value(), ImN_Z01_3[10].value()})
        w = std::max(w, x);
    return w;
}

void Qv_SO_Z01::ShowFloorAreaRatioHint() {
    const double w = WidestRoadWidth();
    std::string text;
    z01Quietly([&] { text = KELMAR::FloorAreaRatioCandidateText(ImT_Z01_3[13].text(), w, ImN_Z01_3[13].value(), core::Currency{}); });
    Label_KYouseki_Z01_3.setCaption(text.empty() ? std::string() : "※基準容積率の" + text);
}

// --- environment defaults ------------------------------------------------------------------------

namespace {
std::string z01DefaultsFile() { return QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "KankyoZ01.ini"; }
const char* const kZ01DefaultsSection = "Qv_SO_Z01-環境";
}  // namespace

void Qv_SO_Z01::SaveEnvironmentDefaults() {
    if (forms::MsgBox("環境条件の規定値として保存します。\r\nよろしいですか？", forms::vbQuestion | forms::vbOKCancel) !=
        forms::vbOK)
        return;
    const std::string file = z01DefaultsFile();
    auto& codes = cases::caseState().TextCodesZ01;
    for (int i = 15; i <= 25; ++i) {
        const std::string n = std::to_string(i);
        QvGlobal::WriteIni(kZ01DefaultsSection, "ImT_Z01_2(" + n + ")", file, ImT_Z01_2[i].text());
        QvGlobal::WriteIni(kZ01DefaultsSection, "SO_Z01CODE#(2-" + n + ")", file, cases::cellTextOf(codes(i, 2)));
    }
    QvGlobal::WriteIni(kZ01DefaultsSection, "ImN_Z01_2(8)", file, cases::cellTextOf(ImN_Z01_2[8].value()));
}

void Qv_SO_Z01::LoadEnvironmentDefaults() {
    const std::string file = z01DefaultsFile();
    if (!QvGlobal::FileExists(file)) {
        forms::MsgBox("保存済の環境条件規定値はありません！", forms::vbInformation);
        return;
    }
    if (forms::MsgBox("環境条件の規定値を読込ます。\r\nよろしいですか？", forms::vbQuestion | forms::vbOKCancel) != forms::vbOK)
        return;
    auto& codes = cases::caseState().TextCodesZ01;
    for (int i = 15; i <= 25; ++i) {
        const std::string n = std::to_string(i);
        std::string text = QvGlobal::ReadIni(kZ01DefaultsSection, "ImT_Z01_2(" + n + ")", file);
        std::string code = QvGlobal::ReadIni(kZ01DefaultsSection, "SO_Z01CODE#(2-" + n + ")", file);
        if (i == 20) {
            text = KELMAR::NormalizeGasText(text);
            code = KELMAR::NormalizeGasCode(code);
        }
        ImT_Z01_2[i].setText(text);
        codes(i, 2) = QvGlobal::LeadingNumber(code);
    }
    ImN_Z01_2[8].setValue(QvGlobal::LeadingNumber(QvGlobal::ReadIni(kZ01DefaultsSection, "ImN_Z01_2(8)", file)));
}

// --- pickers and Enter ---------------------------------------------------------------------------

void Qv_SO_Z01::HidePicker() {
    for (int& i : pickIndex_) i = -1;
    if (picker_ && picker_->isVisible()) picker_->Hide();
}

void Qv_SO_Z01::typedWordCode(int group, int index) {
    if (group < 1 || group > 3 || isLoading() || cases::caseState().CardLoadingZ01 || !isVisible()) return;
    const Z01Pick* p = z01PickOf(group, index);
    if (!p || p->bytes == 0) return;
    const forms::ControlArray<forms::TextBox>& boxes = group == 1 ? ImT_Z01_1 : group == 2 ? ImT_Z01_2 : ImT_Z01_3;
    masters::CaseMasterListRequest list;
    list.path = z01PickPath(*p, ImN_Z01_1[2].value());
    list.type = p->kind;
    list.width = p->length;
    list.largeFactory = large_;
    const auto row = masters::rowOfTypedWord(list, boxes[index].text(), [p](const std::string& line) {
        return z01TrimRight(QvGlobal::MidSjisBytes(z01TrimRight(line), 1, p->bytes));
    });
    cases::caseState().TextCodesZ01(index, group) = row ? z01RowCode(*row) : 0;
}

void Qv_SO_Z01::showPicker(int group, int index) {
    if (!picker_ || isLoading()) return;
    if (pickGroup_ == group && pickIndex_[group] == index && picker_->isVisible()) return;
    std::string path;
    int kind = 0, length = 0;
    if (group == 1 && index >= 100) {
        const int box = index - 100;
        auto two = [](double v) {
            std::string t = std::to_string(int(v));
            return t.size() < 2 ? "0" + t : t;
        };
        if (box == 2 || box == 16 || box == 20) {
            path = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + "MST_002.MDB";
            kind = 2;
            length = 8;
        } else if (box == 3 || box == 17 || box == 21) {
            path = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + "MST_003_" +
                   two(ImN_Z01_1[box - 1].value()) + ".MDB";
            kind = 2;
            length = 20;
        } else {
            path = QvGlobal::AddPathSeparator(core::folders().UnifiedCodeFolder) + "CODE_003.MDB";
            kind = 3;
            length = 20;
        }
    } else if (group == 4 && index >= 101) {
        static const char* const kGridFiles[] = {"MST_043.MDB", "MST_044.MDB", "MST_045.MDB"};
        path = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + kGridFiles[index - 101];
        kind = 6;
        length = 18;
    } else if (const Z01Pick* p = z01PickOf(group, index)) {
        path = z01PickPath(*p, ImN_Z01_1[2].value());
        kind = p->kind;
        length = p->length;
    } else {
        if (picker_->isVisible()) picker_->Hide();
        return;
    }
    pickGroup_ = group;
    pickIndex_[group] = index;
    picker_->List1.setBackColor(kind == 6 ? forms::Color(0x800000) : forms::Color(0x808000));
    z01Quietly([&] {
        core::openFile().CurrentMdbPath = path;
        picker_->GET_MST(path, kind, length, "Qv_SO_Z01", true, large_);
    });
}

void Qv_SO_Z01::pr_fmListBox_ListEnter(const std::string& rowText) {
    const int group = pickGroup_;
    if (group < 1 || group > 4) return;
    const int index = pickIndex_[group];
    const std::string line = z01TrimRight(rowText);
    const double code = z01RowCode(line);
    if (group == 1 && index >= 100) {
        // A code list: the box takes the row's code and the focus moves on.
        const int box = index - 100;
        ImN_Z01_1[box].setValue(code);
        pickIndex_[group] = -1;
        if (picker_ && picker_->isVisible()) picker_->Hide();
        forms::Control* next = nullptr;
        if (box == 2 || box == 16 || box == 20) next = &ImN_Z01_1[box + 1];
        if (box == 3) next = &ImT_Z01_1[2];
        if (box == 17 || box == 21) {
            // The nearby land's name: the municipality's 標準地番号 / 基準地番号 label.
            z01Quietly([&] {
                ImT_Z01_1[box == 17 ? 12 : 13].setText(KELMAR::GetCityLandNumberLabel(
                    ImN_Z01_1[box - 1].value(), ImN_Z01_1[box].value(), box == 17 ? "標準地" : "基準地"));
            });
            next = &ImN_Z01_1[box + 1];
        }
        if (box == 18 || box == 22) next = &ImN_Z01_1[box + 1];
        if (next) z01Quietly([&] { QvGlobal::FocusControl(*this, *next); });
        return;
    }
    if (group == 4 && index >= 101) {
        auto& grid = vaSpread_Z01_4[index - 101];
        grid.SetText(1, grid.ActiveRow(), KELMAR::TrimBlanks(line));
        pickIndex_[group] = -1;
        return;
    }
    const Z01Pick* p = z01PickOf(group, index);
    if (!p) return;
    std::string text = p->bytes == 0 ? line : z01TrimRight(QvGlobal::MidSjisBytes(line, 1, p->bytes));
    // Parties that cannot be the source of the data.
    static const std::vector<std::string> kRawRefused = {"仲介業者", "造成業者", "公共団体", "借主", "貸主"};
    static const std::vector<std::string> kCostRefused = {"仲介者", "立会人", "借主", "貸主"};
    static const std::vector<std::string> kShapeRefused = {"袋地等"};
    const std::vector<std::string>* refused = group == 1 && index == 14   ? &kRawRefused
                                              : group == 1 && index == 16 ? &kCostRefused
                                              : group == 3 && index == 3  ? &kShapeRefused
                                                                          : nullptr;
    if (refused)
        for (const auto& r : *refused)
            if (KELMAR::TrimBlanks(text) == r) {
                forms::MsgBox("「" + r + "」は、対象外です", forms::vbInformation);
                return;
            }
    forms::ControlArray<forms::TextBox>& box = group == 1 ? ImT_Z01_1 : group == 2 ? ImT_Z01_2 : group == 3 ? ImT_Z01_3 : ImT_Z01_4;
    box[index].setText(text);
    if (p->bytes != 0 && group <= 3) cases::caseState().TextCodesZ01(index, group) = code;
    if (group == 1 && index == 8) CheckTotiShubetu();
    pickIndex_[group] = -1;
    if (picker_ && picker_->isVisible()) picker_->Hide();
    if (p->nextGroup == 0) return;
    forms::Control* next = nullptr;
    if (p->nextNumber) {
        forms::ControlArray<forms::NumberBox>& n = p->nextGroup == 1   ? ImN_Z01_1
                                                   : p->nextGroup == 2 ? ImN_Z01_2
                                                   : p->nextGroup == 3 ? ImN_Z01_3
                                                                       : ImN_Z01_4;
        next = &n[p->nextIndex];
    } else {
        forms::ControlArray<forms::TextBox>& t = p->nextGroup == 1   ? ImT_Z01_1
                                                 : p->nextGroup == 2 ? ImT_Z01_2
                                                 : p->nextGroup == 3 ? ImT_Z01_3
                                                                     : ImT_Z01_4;
        next = &t[p->nextIndex];
    }
    z01Quietly([&] { QvGlobal::FocusControl(*this, *next); });
}

forms::Control* Qv_SO_Z01::enterTarget(int group, bool number, int index) const {
    auto& self = const_cast<Qv_SO_Z01&>(*this);
    auto numbers = [&self](int g) -> forms::ControlArray<forms::NumberBox>& {
        return g == 1 ? self.ImN_Z01_1 : g == 2 ? self.ImN_Z01_2 : g == 3 ? self.ImN_Z01_3 : g == 4 ? self.ImN_Z01_4 : self.ImN_Z01_5;
    };
    auto texts = [&self](int g) -> forms::ControlArray<forms::TextBox>& {
        return g == 1 ? self.ImT_Z01_1 : g == 2 ? self.ImT_Z01_2 : g == 3 ? self.ImT_Z01_3 : self.ImT_Z01_4;
    };
    for (const auto& e : kZ01Enter)
        if (e.group == group && e.number == number && e.index == index) {
            if (e.toGroup == 0) return nullptr;
            if (e.toGroup == -1) return &self.MenuButton[e.toIndex];
            return e.toNumber ? static_cast<forms::Control*>(&numbers(e.toGroup)[e.toIndex]) : &texts(e.toGroup)[e.toIndex];
        }
    // The next box of the same array (an enabled one for the numbers of section 1); a grey one is
    // passed by to where it leads.
    if (number) {
        auto& a = numbers(group);
        for (int i = index + 1; a.exists(i); ++i) {
            if (!a[i].enabled() || !a[i].visible()) continue;
            if (!a[i].locked()) return &a[i];
            for (const auto& e : kZ01Enter)
                if (e.group == group && e.number && e.index == i) return enterTarget(group, true, i);
        }
        return nullptr;
    }
    // The last text of its array keeps the focus.
    auto& a = texts(group);
    return a.exists(index + 1) ? &a[index + 1] : a.exists(index) ? &a[index] : nullptr;
}

// Where Enter goes from a field, looked up only (Tab goes the same way).
forms::Control* Qv_SO_Z01::enterTargetOf(const forms::Control& from) const {
    const std::string& name = from.name();
    // From a section's button on into the section (Enter on the button brings it to the top).
    if (name == "MenuButton" && SSPanel_Z01.exists(from.index())) return firstTypingFieldIn(SSPanel_Z01[from.index()]);
    if (name.size() != 9 || (name.compare(0, 7, "ImN_Z01") != 0 && name.compare(0, 7, "ImT_Z01") != 0)) return nullptr;
    const int group = name[8] - '0';
    const bool number = name[2] == 'N';
    if (group < 1 || group > (number ? 5 : 4)) return nullptr;
    return enterTarget(group, number, from.index());
}

void Qv_SO_Z01::enterKey(int group, bool number, int index, int& key) {
    if (key != 13) return;
    if (group == 1 && number && index == 0) {
        // The key typed: the store loads it.
        reloadCurrentKey();
    }
    for (const auto& e : kZ01Enter)
        if (e.group == group && e.number == number && e.index == index && e.toGroup == 0) return;  // the form's own move
    if (forms::Control* target = enterTarget(group, number, index))
        z01Quietly([&] { QvGlobal::FocusControl(*this, *target); });
    key = 0;
}
