/*
 * Supplies the large-factory correction window with its own sources. Three tables pair factor
 * names with a conversion and positions on the survey sheet, the case card or the point card, and
 * the overrides hand the right table to the loaders inherited from the general window. A case
 * block is told from a point block by its summary row, which LoadCaseColumn looks up before it
 * picks a card. The loaders test landKind_, so TakeLandKind has to run before them; until then
 * they return without touching the grid.
 */
#include "calc/correction/SO_17_H.h"

#include <iterator>

#include "calc/correction/correction_sources.h"
#include "calc/correction/regional_correction.h"
#include "platform/forms/form_registry.h"
#include "store/page_databases.h"

using calc::Conv;
using CardItem = SO_03_H::CardItem;
using SheetItem = SO_03_H::SheetItem;

namespace {

// Constructing this namespace-scope object ties the name to the class, so no other call in this
// file registers the window. The constructor below passes the same name as formName.
forms::FormRegistration<SO_17_H> largeFactoryCorrectionRegistration("SO_17_H");

// The size always goes to row 41 and a point's road width to row 3, whatever row the format gives them.
constexpr int kSizeRow = 41;
constexpr int kRoadRow = 3;

// Entries are filled by position: item, conversion, first position, a second number the conversion
// may use, then a fixed grid row. To pin a row the fourth value must be written out too, as 規模
// does with 0 before kSizeRow.
const SheetItem kLargeFactorySheet[] = {
    {"道路の幅員", SheetConv::OneDecimal, 2},
    {"舗装の有無", SheetConv::Text, 5},
    {"道路の種別", SheetConv::Text, 6},
    {"系統連続性", SheetConv::Text, 8},
    {"街路その他", SheetConv::Text, 9},
    {"最寄り駅の性格", SheetConv::Text, 11},
    {"最寄り駅の接近性", SheetConv::Number, 3, 1},
    {"最寄りバス停の接近性", SheetConv::Number, 4, 3},
    {"都心への距離", SheetConv::Number, 19},
    {"関連産業との接近性", SheetConv::Number, 20},
    {"公共岸壁名", SheetConv::Text, 15},
    {"公共岸壁", SheetConv::Number, 21},
    {"高速道路Ｉ．Ｃへの接近性", SheetConv::Number, 5, 5},
    {"幹線道路への接近性", SheetConv::Number, 6, 7},
    {"空港への接近性", SheetConv::Number, 7, 9},
    {"交通その他", SheetConv::Text, 19},
    {"交通その他距離", SheetConv::Number, 26},
    {"動力資源", SheetConv::Text, 20},
    {"工業用水", SheetConv::Text, 21},
    {"工場排水", SheetConv::Text, 22},
    {"公害発生の危険性", SheetConv::Text, 23},
    {"鉄道", SheetConv::Text, 25},
    {"港湾", SheetConv::Text, 26},
    {"道路", SheetConv::Text, 27},
    {"地質・地盤等", SheetConv::Text, 28},
    {"規模（標準的な土地のもの）", SheetConv::TwoDecimals, 11, 0, kSizeRow},
    {"環境その他", SheetConv::Text, 29},
    {"区域", SheetConv::Text, 30},
    {"用途地域", SheetConv::Text, 31},
    {"建蔽率（指定）", SheetConv::Number, 8},
    {"容積率（指定）", SheetConv::Number, 9},
    {"容積率（基準）", SheetConv::Number, 10},
    {"防火規制", SheetConv::Text, 33},
    {"行政上の規制・助成", SheetConv::Text, 36},
    {"高度制限", SheetConv::Ignored, 0},
    {"行政その他1", SheetConv::Text, 34},
    {"行政その他2", SheetConv::Text, 35},
};

// A position has to be read together with its conversion: 16 stands under N1 for 歩道（対面） and under
// T for 道路の種別. The distance 35, 42 occurs both alone and inside the combined TD entries, so a
// change of the card must be followed in each of them.
const CardItem kLargeFactoryCases[] = {
    {"道路の幅員", Conv::N1, 13},
    {"歩道の状態", Conv::T, 68},
    {"歩道（接面）", Conv::N1, 14},
    {"歩道（対面）", Conv::N1, 16},
    {"舗装の有無", Conv::T, 15},
    {"道路の種別", Conv::T, 16},
    {"路線名", Conv::T, 17},
    {"系統連続性", Conv::T, 18},
    {"幹線道路名", Conv::T, 0},
    {"幹線道路名への接続", Conv::N, 20},
    {"街路その他1", Conv::T, 19},
    {"街路その他2", Conv::T, 20},
    {"街路その他3", Conv::T, 21},
    {"街路その他4", Conv::T, 1},
    {"最寄り駅の性格", Conv::T, 23},
    {"最寄り駅の接近性", Conv::NU, 17, 24},
    {"最寄りバス停の接近性", Conv::N, 47},
    {"都心名", Conv::T, 28},
    {"都心への距離", Conv::NU, 18, 29},
    {"関連産業名", Conv::T, 5},
    {"関連産業との接近性", Conv::NU, 0, 25},
    {"公共岸壁名", Conv::T, 26},
    {"公共岸壁", Conv::NU, 1, 27},
    {"高速道路Ｉ．Ｃ名", Conv::T, 30},
    {"高速道路Ｉ．Ｃへの接近性", Conv::NU, 19, 31},
    {"幹線道路への接近性", Conv::NU, 15, 40},
    {"空港名", Conv::T, 38},
    {"空港への接近性", Conv::NU, 42, 41},
    {"交通その他1と距離", Conv::TD, 39, 35, 42},
    {"交通その他1", Conv::TD, 39, 35, 42},
    {"交通その他1距離", Conv::NU, 35, 42},
    {"交通その他2", Conv::T, 33},
    {"交通その他3", Conv::T, 34},
    {"動力資源", Conv::T, 43},
    {"工業用水", Conv::T, 44},
    {"工場排水", Conv::T, 45},
    {"公害発生の危険性", Conv::T, 49},
    {"港湾", Conv::T, 55},
    {"鉄道", Conv::T, 58},
    {"道路", Conv::T, 59},
    {"地質・地盤等", Conv::T, 36},
    {"規模", Conv::N2, 43, 0, 0, kSizeRow},
    {"環境その他1", Conv::T, 60},
    {"環境その他2", Conv::T, 63},
    {"環境その他3", Conv::T, 35},
    {"区域", Conv::T, 46},
    {"用途地域", Conv::T, 47},
    {"建蔽率（法定）", Conv::N, 21},
    {"建蔽率（実効）", Conv::N, 48},
    {"容積率（法定）", Conv::N, 22},
    {"容積率（実効）", Conv::N, 23},
    {"防火規制", Conv::T, 48},
    {"行政その他1", Conv::T, 50},
    {"行政その他2", Conv::T, 51},
};

// The point card has its own numbering, so entries cannot be copied over from the case table: 規模
// is at 20 here and at 43 there. The fixed row is the sixth value in a card entry, one place later
// than in a sheet entry, because a card conversion can take three positions.
const CardItem kLargeFactoryPoints[] = {
    {"道路の幅員", Conv::N1, 13, 0, 0, kRoadRow},
    {"舗装の有無", Conv::T, 15},
    {"道路の種別", Conv::T, 16},
    {"系統連続性", Conv::T, 18},
    {"街路その他1", Conv::T, 19},
    {"街路その他2", Conv::T, 20},
    {"街路その他3", Conv::T, 14},
    {"最寄り駅の性格", Conv::T, 23},
    {"最寄り駅の接近性", Conv::NU, 17, 24},
    {"都心名", Conv::T, 28},
    {"都心への距離", Conv::NU, 18, 29},
    {"関連産業名", Conv::T, 30},
    {"関連産業との接近性", Conv::NU, 19, 31},
    {"公共岸壁名", Conv::T, 25},
    {"公共岸壁距離", Conv::N, 3},  // no unit box on the card: metres
    {"高速道路Ｉ．Ｃ名", Conv::T, 0},
    {"高速道路Ｉ．Ｃへの接近性", Conv::NU, 0, 1},
    {"幹線道路名", Conv::T, 12},
    {"幹線道路への接近性", Conv::NU, 1, 21},
    {"空港名", Conv::T, 26},
    {"空港への接近性", Conv::NU, 2, 59},
    {"交通その他1", Conv::T, 27},
    {"交通その他2", Conv::T, 32},
    {"交通その他3", Conv::T, 33},
    {"動力資源", Conv::T, 34},
    {"工業用水", Conv::T, 35},
    {"工場排水", Conv::T, 36},
    {"公害発生の危険性", Conv::T, 38},
    {"鉄道", Conv::T, 40},
    {"港湾", Conv::T, 37},
    {"道路", Conv::T, 41},
    {"地勢・地盤", Conv::T, 43},
    {"規模", Conv::N2, 20, 0, 0, kSizeRow},
    {"環境その他1", Conv::T, 44},
    {"環境その他2", Conv::T, 45},
    {"環境その他3", Conv::T, 46},
    {"区域", Conv::T, 49},
    {"用途地域", Conv::T, 47},
    {"建蔽率（法定）", Conv::N, 21},
    {"容積率（法定）", Conv::N, 22},
    {"容積率（実効）", Conv::N, 23},
    {"防火規制", Conv::T, 48},
    {"行政その他1", Conv::T, 50},
    {"行政その他2", Conv::T, 51},
    {"行政その他3", Conv::T, 52},
};

}  // namespace

// The values follow the member order of CorrectionSeries. Several neighbours are plain strings, so
// exchanging two of them, such as the sales page and the points page, would compile and send the
// window to the wrong database.
SO_17_H::SO_17_H()
    : SO_03_H(CorrectionSeries{"SO_17_H", "地域要因一覧補正入力（大規模）", {4}, "SO_17", "SO_21", "SO_T02", "SO_K03", 5,
                               &SOU_SOUZO::CreateSO17Database}) {}

void SO_17_H::TakeLandKind(const std::string&) {
    // The window serves large factory land only; the registry is not asked.
    takuKubun_ = 4;
    // The loaders below compare this field with 4. Left at its initial 0, it would make them
    // return without loading anything.
    landKind_ = 4;
}

void SO_17_H::LoadSurveyHeader(int registryKind, const std::string& land) {
    // Another registry kind is passed over in silence, leaving the header as it was.
    if (registryKind == 4) LOAD_SO_H4(land);
}

// 22 and 23 go in as the latitude and the longitude, in that order; both are plain numbers, so a
// swap would not be noticed by the compiler.
void SO_17_H::LOAD_SO_H4(const std::string& land) { LoadSheetPosition("SO_H4", 22, 23, land); }

void SO_17_H::LOAD_YOUIN_H4() {
    if (landKind_ != 4) return;
    LoadSheetColumn("SO_H4", kLargeFactorySheet, std::size(kLargeFactorySheet));
}

// Blocks start at columns 4, 7, 10, 13 and 16 for the cases and at 19 and 22 for the points.
// Column 16 is thus summary row 5 and takes the case card, column 19 is row 6 and takes the point
// card.
void SO_17_H::LoadCaseColumn(int block) {
    if (calc::JIREI_ROW(block) >= 6) LOAD_YOUIN_K03(block);
    else LOAD_YOUIN_T02(block);
}

void SO_17_H::LOAD_YOUIN_T02(int column) {
    // The method is public, so it checks the row itself and does not rely on LoadCaseColumn having
    // chosen correctly.
    if (landKind_ != 4 || calc::JIREI_ROW(column) > 5) return;
    // Members left unset stay at -1. The case card gives prefecture and city positions but none
    // for the address.
    CardLocation where;
    where.roadPrice = 76;
    where.latitude = 69;
    where.longitude = 70;
    where.prefecture = 71;
    where.city = 72;
    LoadCard(column, "SO_T02.MDB", "SO_T02_1", kLargeFactoryCases, std::size(kLargeFactoryCases), where, true);
}

void SO_17_H::LOAD_YOUIN_K03(int column) {
    const int n = calc::JIREI_ROW(column);
    if (landKind_ != 4 || (n != 6 && n != 7)) return;
    // No prefecture position is given for this card; defaultPrefecture makes up for it.
    CardLocation where;
    where.address = 61;
    where.latitude = 36;
    where.longitude = 37;
    where.city = 38;
    where.defaultPrefecture = true;
    LoadCard(column, "SO_K03.MDB", "SO_K03_1", kLargeFactoryPoints, std::size(kLargeFactoryPoints), where, false);
}
