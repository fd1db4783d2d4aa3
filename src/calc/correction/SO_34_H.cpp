/*
 * Supplies the golf-series correction window with its item tables and loaders, and serves two
 * registry kinds through one grid. TakeLandKind keeps both numbers: landKind_ as the registry has
 * it and takuKubun_ folded to the series, and the column loaders test the folded one. Case blocks
 * and point blocks are then separated by summary row and read from different cards. KEISAN_SO_34
 * passes a row on to the shared arithmetic object, which exists once a land of the series is
 * shown.
 */
#include "calc/correction/SO_34_H.h"

#include <iterator>

#include "calc/correction/correction_sources.h"
#include "calc/correction/regional_correction.h"
#include "platform/forms/form_registry.h"
#include "store/page_databases.h"
#include "store/registry.h"

using calc::Conv;
using CardItem = SO_03_H::CardItem;
using SheetItem = SO_03_H::SheetItem;

namespace {

forms::FormRegistration<SO_34_H> golfCorrectionRegistration("SO_34_H");

// The size always goes to row 36 and the sheet's road width to row 3, whatever row the format gives them.
constexpr int kGolfSizeRow = 36;
constexpr int kGolfRoadRow = 3;

// The closing entries are marked Ignored and carry position 0, which is a filler and not a place
// on the sheet. Only the road width has a fixed row in this table, given as the fifth value.
const SheetItem kGolfSheet[] = {
    {"道路の幅員", SheetConv::OneDecimal, 2, 0, kGolfRoadRow},
    {"舗装の有無", SheetConv::Text, 5},
    {"道路の種別", SheetConv::Text, 6},
    {"系統連続性", SheetConv::Text, 8},
    {"最寄り駅の性格", SheetConv::Text, 10},
    {"最寄り駅の接近性", SheetConv::Number, 3, 1},
    {"最寄りバス停の接近性", SheetConv::Number, 4, 3},
    {"高速道路Ｉ．Ｃへの接近性", SheetConv::Number, 5, 5},
    {"交通その他", SheetConv::Memo, 13},
    {"交通その他距離", SheetConv::Number, 5, 5},
    {"上水道", SheetConv::Text, 14},
    {"下水道", SheetConv::Text, 15},
    {"都市ガス", SheetConv::Text, 16},
    {"自然的状態", SheetConv::Text, 17},
    {"区画整理", SheetConv::Text, 19},
    {"環境その他", SheetConv::Text, 20},
    {"区域", SheetConv::Text, 21},
    {"用途地域", SheetConv::Text, 22},
    {"建蔽率（指定）", SheetConv::Number, 6},
    {"容積率（指定）", SheetConv::Number, 7},
    {"容積率（基準）", SheetConv::Number, 8},
    {"防火規制", SheetConv::Text, 23},
    {"行政その他1", SheetConv::Text, 24},
    {"行政その他2", SheetConv::Text, 25},
    {"街路その他", SheetConv::Ignored, 0},
    {"空港への接近性", SheetConv::Ignored, 0},
    {"公害発生の危険性", SheetConv::Ignored, 0},
    {"地勢", SheetConv::Ignored, 0},
    {"地盤", SheetConv::Ignored, 0},
    {"規模（標準的画地のもの）", SheetConv::Ignored, 0},
    {"高度制限", SheetConv::Ignored, 0},
};

// The combined entry 交通その他1と距離 (32, 35, 55) is made of the positions that 交通その他1 (32) and 交通その他1距離
// (35, 55) use separately. All three entries must be changed together if the card is renumbered.
const CardItem kGolfCases[] = {
    {"道路の幅員", Conv::N1, 13},
    {"歩道の状態", Conv::T, 69},
    {"舗装の有無", Conv::T, 15},
    {"道路の種別", Conv::T, 16},
    {"路線名", Conv::T, 17},
    {"系統連続性", Conv::T, 18},
    {"街路その他1", Conv::T, 19},
    {"街路その他2", Conv::T, 20},
    {"街路その他3", Conv::T, 21},
    {"最寄り駅の性格", Conv::T, 23},
    {"最寄り駅の接近性", Conv::NU, 17, 24},
    {"最寄りバス停の接近性", Conv::NU, 0, 0},
    {"Ｉ．Ｃ名", Conv::T, 28},
    {"Ｉ．Ｃへの接近性", Conv::NU, 18, 29},
    {"交通その他1と距離", Conv::TD, 32, 35, 55},
    {"交通その他1", Conv::T, 32},
    {"交通その他1距離", Conv::NU, 35, 55},
    {"交通その他2", Conv::T, 33},
    {"交通その他3", Conv::T, 34},
    {"上水道", Conv::T, 35},
    {"下水道", Conv::T, 36},
    {"都市ガス", Conv::T, 37},
    {"区画整理事業等", Conv::T, 40},
    {"地勢", Conv::T, 41},
    {"地盤", Conv::T, 42},
    {"規模", Conv::N2, 20, 0, 0, kGolfSizeRow},
    {"環境その他1", Conv::T, 43},
    {"環境その他2", Conv::T, 44},
    {"環境その他3", Conv::T, 45},
    {"区域", Conv::T, 46},
    {"用途地域", Conv::T, 47},
    {"建蔽率（法定）", Conv::N, 21},
    {"建蔽率（実効）", Conv::N, 37},
    {"容積率（法定）", Conv::N, 22},
    {"容積率（実効）", Conv::N, 23},
    {"防火規制", Conv::T, 48},
    {"高度制限", Conv::T, 49},
    {"行政その他1", Conv::T, 50},
    {"行政その他2", Conv::T, 51},
    {"行政その他3", Conv::T, 52},
};

// Close to the case table but not interchangeable with it: the distance of 交通その他1 is 35, 21 here
// and 35, 55 there. The 21 also serves 建蔽率（法定） under another conversion, so the number alone does
// not identify a box.
const CardItem kGolfPoints[] = {
    {"道路の幅員", Conv::N1, 13},
    {"舗装の有無", Conv::T, 15},
    {"道路の種別", Conv::T, 16},
    {"系統連続性", Conv::T, 18},
    {"街路その他1", Conv::T, 19},
    {"街路その他2", Conv::T, 20},
    {"最寄り駅の性格", Conv::T, 23},
    {"最寄り駅の接近性", Conv::NU, 17, 24},
    {"都心名", Conv::T, 28},
    {"都心への距離", Conv::NU, 18, 29},
    {"商業中心名", Conv::T, 30},
    {"商業中心への距離", Conv::NU, 19, 31},
    {"交通その他1と距離", Conv::TD, 32, 35, 21},
    {"交通その他1", Conv::T, 32},
    {"交通その他1距離", Conv::NU, 35, 21},
    {"交通その他2", Conv::T, 33},
    {"交通その他3", Conv::T, 34},
    {"上水道", Conv::T, 35},
    {"下水道", Conv::T, 36},
    {"都市ガス", Conv::T, 37},
    {"公害嫌悪施設", Conv::T, 38},
    {"区画整理事業等", Conv::T, 40},
    {"地勢", Conv::T, 41},
    {"地盤", Conv::T, 42},
    {"規模", Conv::N2, 20, 0, 0, kGolfSizeRow},
    {"環境その他1", Conv::T, 12},
    {"環境その他2", Conv::T, 1},
    {"区域", Conv::T, 46},
    {"用途地域", Conv::T, 47},
    {"建蔽率（法定）", Conv::N, 21},
    {"容積率（法定）", Conv::N, 22},
    {"容積率（実効）", Conv::N, 23},
    {"防火規制", Conv::T, 48},
    {"行政その他", Conv::T, 50},
};

}  // namespace

// Three case slots are declared, yet the points keep summary rows 6 and 7 as in the other series,
// so rows 4 and 5 hold no case. The values are positional, in the member order of
// CorrectionSeries.
SO_34_H::SO_34_H()
    : SO_03_H(CorrectionSeries{"SO_34_H", "地域要因一覧補正入力（ゴルフ場）", {6}, "SO_34", "SO_37", "SO_T03", "SO_K04", 3,
                               &SOU_SOUZO::CreateSO34Database}) {}

void SO_34_H::TakeLandKind(const std::string& land) {
    // 宅地見込地 and ゴルフ場 share the grid of the folded kind; the kind itself chooses the zone.
    landKind_ = SOU_SOUZO::GetLandKind(land);
    // For a 宅地見込地 landKind_ becomes 5 and takuKubun_ 6. The loaders below test takuKubun_ because
    // a test of landKind_ against 6 would shut that kind out.
    takuKubun_ = SOU_SOUZO::GetSeriesLandKind(land);
}

void SO_34_H::LoadSurveyHeader(int registryKind, const std::string& land) {
    // The header arrives with the unfolded registry kind, so both numbers have to be accepted
    // here.
    if (registryKind == 5 || registryKind == 6) LOAD_SO_H5(land);
}

void SO_34_H::LOAD_SO_H5(const std::string& land) { LoadSheetPosition("SO_H5", 20, 21, land); }

void SO_34_H::LOAD_YOUIN_H5() {
    // Until TakeLandKind has run takuKubun_ is 0, and the standard land's column is left
    // untouched.
    if (takuKubun_ != 6) return;
    LoadSheetColumn("SO_H5", kGolfSheet, std::size(kGolfSheet));
}

// The split at row 6 follows the shared block layout and not the number of cases: column 10, the
// third case, is row 3, while the next block in use is column 19, row 6.
void SO_34_H::LoadCaseColumn(int block) {
    if (calc::JIREI_ROW(block) >= 6) LOAD_YOUIN_K04(block);
    else LOAD_YOUIN_T03(block);
}

void SO_34_H::LOAD_YOUIN_T03(int column) {
    // The upper bound is the last case row of the shared layout, 5, although this series fills
    // three.
    if (takuKubun_ != 6 || calc::JIREI_ROW(column) > 5) return;
    CardLocation where;
    where.roadPrice = 64;
    where.latitude = 58;
    where.longitude = 59;
    where.prefecture = 60;
    where.city = 61;
    LoadCard(column, "SO_T03.MDB", "SO_T03_1", kGolfCases, std::size(kGolfCases), where, true);
}

void SO_34_H::LOAD_YOUIN_K04(int column) {
    const int n = calc::JIREI_ROW(column);
    // Exactly the two point rows pass; a case column given by mistake is dropped before the card
    // is read.
    if (takuKubun_ != 6 || (n != 6 && n != 7)) return;
    // The positions differ from those of the large-factory point card by one (37, 38, 39 against
    // 36, 37, 38), while the address is at 61 on both. The prefecture has no position and is
    // defaulted.
    CardLocation where;
    where.address = 61;
    where.latitude = 37;
    where.longitude = 38;
    where.city = 39;
    where.defaultPrefecture = true;
    LoadCard(column, "SO_K04.MDB", "SO_K04_1", kGolfPoints, std::size(kGolfPoints), where, false);
}

void SO_34_H::KEISAN_SO_34(int row) {
    // correction() gives nullptr as long as no land of the series is shown; the call then does
    // nothing.
    if (auto* rc = correction()) rc->KEISAN_SO_34(row);
}
