// The case list window's kinds kept in flat tables: 賃貸 (rental, "SO_S05.MDB"),
// (新書式)純収益算定・直接法 (new-format direct method, "Qv_SO_S01.MDB") and 造成 (development,
// "Qv_SO_Z01.MDB"), and the layout of the published land-price card kinds. Their layouts, row
// writers and extractions are public: the cards of these kinds lay out, fill and sort their own
// list grids with them, after setting the list object up for their kind:
//
//   KAN_JireiIchiran::pu_ReDisp_Ini(folder + "/SO_S05.MDB", "賃貸", 0);
//   KAN_JireiIchiran::ZpfSetupSpd_S05(card.vaSpread1);
//   KAN_JireiIchiran::Jirei_Kensaku_S05(card.vaSpread2, card.vaSpread1);     // search mode 2
//   KAN_JireiIchiran::KanriBangou_Kensaku(card.ImTxtKanriNo.text(), card.vaSpread1, 0);  // modes 0, 1
//   KAN_JireiIchiran::ZpfSpdSort(card.vaSpread1, card.imTxtSearch.text(), "賃貸");
//
// The direct-method and development kinds list the cases of one land class (一般大規模区分), the
// one given to pu_ReDisp_Ini.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/dao/variant.h"

namespace dao {
class Database;
}
namespace forms {
class Grid;
}

namespace KAN_JireiIchiran {

// Layouts: rental 45 columns, new-format direct method 38, development 32, the four published
// land-price card kinds 24 (column 1 a check box, column 2 管理名/管理１, column 3 its number).
void ZpfSetupSpd_S05(forms::Grid& grid);
void ZpfSetupSpd_Qv_S01(forms::Grid& grid);
void ZpfSetupSpd_QV_Z01(forms::Grid& grid);
void ZpfSetupSpd_K01(forms::Grid& grid);

// Row writers: one case (管理１, 管理２) of the open database into row y (the row must exist;
// column 1, the tick, is never touched). A key without its table-1 row gets its key, its numbers
// and empty texts.
void Jirei_Data_Disp_S05(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid);
void Jirei_Data_Disp_Qv_S01(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid);
void Jirei_Data_Disp_Qv_Z01(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid);

// Extractions by the condition grid of the kind (the dialog's grids 4, 3 and 5), over the database
// of the list object's state; "対象データが存在しません！" when nothing is kept.
void Jirei_Kensaku_S05(forms::Grid& obSh_Seek, forms::Grid& obSh_Result);
void Jirei_Kensaku_Qv_S01(forms::Grid& obSh_Seek, forms::Grid& obSh_Result);
void Jirei_Kensaku_Qv_Z01(forms::Grid& obSh_Seek, forms::Grid& obSh_Result);
// The rental or development cases whose land type carries a code that can no longer be used (none,
// not in CODE_106.MDB, or 41, 42, 51, 52), in key order, over both land classes.
void Jirei_Kensaku_Shubetu(forms::Grid& obSh_Result);

}  // namespace KAN_JireiIchiran

namespace caselist {

// The flat kind of a caption: 1 rental ("賃貸"), 2 new-format direct method, 3 development; 0 otherwise.
int flatKind(const std::string& caption);
// Table 1 of a flat kind ("賃貸事例１", "直接法１", "造成１").
const char* flatMainTable(int kind);
// The management-name listing of a flat kind: one row per case by 管理１, 管理２ (direct method and
// development: the cases of the land class with a row (1, 4) in table 2). Query text and values.
// Table and field names are those the file spells ("管理１" or "管理1").
std::pair<std::string, std::vector<dao::Variant>> flatKeyQuery(dao::Database& db, int kind, const std::string& name,
                                                                int landClass);
// True when table 1 of the kind holds the case.
bool flatCaseExists(dao::Database& db, int kind, const std::string& name, double number);
// The query of every key of table 1 of the kind (the keys flatCaseExists finds).
std::string flatCaseKeysQuery(dao::Database& db, int kind);
using FlatRowWriter = void (*)(dao::Database&, int, const std::string&, double, forms::Grid&);
FlatRowWriter flatWriter(int kind);
void flatLayout(int kind, forms::Grid& grid);
// The extraction of a flat kind over the database at `path` (the wizard's rental search passes its
// own path and row writer; the selection dialog its rows and typedPatterns: the user's * and ?
// stay wildcards).
void flatExtract(int kind, forms::Grid& conditions, forms::Grid& list, const std::string& path, int landClass,
                 FlatRowWriter writer = nullptr, bool typedPatterns = false);

}  // namespace caselist

namespace KAN_JireiIchiran {

// The published land-price card kinds ("(一般)公示地・基準地カード(住宅地・商業地)", "(一般)公示地・
// 基準地カード(工業地)", "(大規模工業用地)公示地・基準地カード", "(ゴルフ場用地)公示地・基準地カード"),
// kept in 主テーブル and the card value tables of "SO_K01.MDB" .. "SO_K04.MDB": the row of one card
// in the 24-column layout (the kind is the list object's), and the extraction by the dialog's grid 6
// ("評価対象データがありません！" when nothing is kept). The card screens set the list object up with
// pu_ReDisp_Ini(path, their caption, 0) first.
void Jirei_Data_Disp_K01(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid);
inline void Jirei_Data_Disp_K01_Back_H26(dao::Database& db, int y, const std::string& name, double number,
                                         forms::Grid& grid) {
    Jirei_Data_Disp_K01(db, y, name, number, grid);
}
void Jirei_Kensaku_K01(forms::Grid& obSh_Seek, forms::Grid& obSh_Result);
// True for the four card kind captions.
bool IsCardKind(const std::string& kindCaption);

}  // namespace KAN_JireiIchiran
