// The row fillers of the case lists: each writes one grid row (columns 2 to the last; column 1,
// the tick, is never touched) from one case of the open case database. The row must exist.
//
//   Sou_jirei::FillJireiRowT01(grid, db, 3, "A", 12);
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace dao {
class Database;
class Recordset;
}
namespace forms {
class Grid;
}

namespace caselist {
// The shape every filler is called through by the list and search loops.
using RowFiller = void (*)(forms::Grid& grid, dao::Database& db, int row, const std::string& name, double number,
                           const std::string& label);

// The list window's rows of many cases at once (transaction kinds; the older general direct-method
// kind's 26 columns; the indirect-method kinds; the published-price cards of the open kind): rows
// firstRow, firstRow + 1 ... for the keys in order, every cell as the one-case writer
// (KAN_JireiIchiran::Jirei_Data_Disp_T01 ... K01) writes it, the cases read a few hundred to a
// query. A case that is missing leaves its row alone.
enum class CaseRows { T01, T02, T03, S01, S02, S04, Cards };
class FlatValues;
void FillCaseRows(CaseRows kind, dao::Database& db, int firstRow, const std::vector<std::pair<std::string, double>>& keys,
                  forms::Grid& grid);

// The list window's rows of a whole listing of a transaction kind (1 general, 2 large factory, 3
// golf): every case, or those of one 管理名 (`name` not empty), whose keys are `keys` in the key
// order of the listing's own query. The main table and each value table are read once, side by
// side in that order, instead of once per case; every cell as the one-case writer
// (KAN_JireiIchiran::Jirei_Data_Disp_T01 ..) writes it. Rows firstRow, firstRow + 1 .. are written
// for keys[firstRow - 1] ..; the keys before them are passed over. Returns how many keys, from
// the first, were served: at a key the one-case reader would find otherwise (a key without its
// text or number, two main rows under one key) or in a file whose value tables differ in shape,
// it stops, and the caller writes the rest case by case.
std::size_t FillListedTransactionRows(int kind, dao::Database& db, const std::string& name,
                                      const std::vector<std::pair<std::string, double>>& keys, int firstRow,
                                      forms::Grid& grid);
}  // namespace caselist

namespace Sou_jirei {

// The shape of the fillers that take no label.
using RowFillerT = void (*)(forms::Grid& grid, dao::Database& db, int row, const std::string& name, double number);

// Transaction kinds (61, 64 and 51 columns).
void FillJireiRowT01(forms::Grid& grid, dao::Database& db, int row, const std::string& name, double number);
void FillJireiRowT02(forms::Grid& grid, dao::Database& db, int row, const std::string& name, double number);
void FillJireiRowT03(forms::Grid& grid, dao::Database& db, int row, const std::string& name, double number);
// Published-data and survey transaction cases (31 columns).
void FillJireiRowKoT01(forms::Grid& grid, dao::Database& db, int row, const std::string& name, double number);
// The same from rows read elsewhere: the case's row of 取引宅地１ (the recordset on it) and its 取引宅地２ values.
void FillJireiRowKoT01(forms::Grid& grid, dao::Recordset& main, const caselist::FlatValues& values, int row,
                       const std::string& name, double number);
// Published land-price cards of the four card kinds (15 columns).
void FillJireiRowK01(forms::Grid& grid, dao::Database& db, int row, const std::string& name, double number,
                     const std::string& label);
// New-format direct-method cases (30 columns).
void FillJireiRowQvS01(forms::Grid& grid, dao::Database& db, int row, const std::string& name, double number);
// Older direct-method cases: general (18 columns) and large factory (17).
void FillJireiRowS01(forms::Grid& grid, dao::Database& db, int row, const std::string& name, double number);
void FillJireiRowS03(forms::Grid& grid, dao::Database& db, int row, const std::string& name, double number);
// The selection dialog's row of the older general direct-method cases (26 columns): the wizard's
// row with the card's yields and rates in columns 16-23 and the sort keys in 24-26.
void FillJireiRowS01Select(forms::Grid& grid, dao::Database& db, int row, const std::string& name, double number);
// Indirect-method income cases (22 columns).
void FillJireiRowS02(forms::Grid& grid, dao::Database& db, int row, const std::string& name, double number);
void FillJireiRowS04(forms::Grid& grid, dao::Database& db, int row, const std::string& name, double number);
// Development cases (31 columns).
void FillJireiRowZ01(forms::Grid& grid, dao::Database& db, int row, const std::string& name, double number);
// Rental cases: "賃貸" and "賃貸事例(公示)" (36 columns), "賃貸事例(調査)" (35).
void FillJireiRowS05(forms::Grid& grid, dao::Database& db, int row, const std::string& name, double number);
void FillJireiRowKoS05(forms::Grid& grid, dao::Database& db, int row, const std::string& name, double number);
void FillJireiRowCoS05(forms::Grid& grid, dao::Database& db, int row, const std::string& name, double number);

// The transaction date of a published-data transaction case as "yyyy/mm/dd": the contract date,
// else the transaction date; "" when neither is complete or the case is missing.
std::string GetTorihikiDateText(dao::Database& db, const std::string& name, double number);

}  // namespace Sou_jirei

namespace KAN_JireiIchiran {

// The list window's rows of the transaction kinds (62, 65 and 52 columns): the wizard's rows with
// 建物単価 (実数 9) in column 21 (golf: 20) and the later columns one further right.
void Jirei_Data_Disp_T01(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid);
void Jirei_Data_Disp_T02(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid);
void Jirei_Data_Disp_T03(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid);
// The older income kinds, which no card opens: general (26 columns) and large-factory (23)
// direct method, general and large-factory indirect method (22 each), sort keys last.
void Jirei_Data_Disp_S01(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid);
void Jirei_Data_Disp_S03(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid);
void Jirei_Data_Disp_S02(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid);
void Jirei_Data_Disp_S04(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid);

}  // namespace KAN_JireiIchiran
