// The direct-method income cases (収益還元マスタ（直接法）, kind "(新書式)純収益算定・直接法") in
// Qv_SO_S01.MDB: the file's creation, the card Qv_SO_S01 loaded from it (by key, or stepping to the
// previous or next case of the card's kind) and saved into it, the card's clearing, the copy under a
// new key, and the breakdown row of the standard floor.
//
//   int notice = -1;
//   Sou_jirei::LoadS01(std::nullopt, 0, notice);     // the key in the card's key boxes
//   Sou_jirei::LoadS01(2, 0, notice);                // the next general case
//   if (cases::wasSaved(Sou_jirei::SaveS01())) ...
#pragma once

#include <array>
#include <optional>
#include <string>

#include "cases/case_state.h"
#include "cases/flat_store.h"

namespace dao { class Database; }

namespace cases {
struct DirectMethodValues;

// One breakdown row as the standard-floor lookup sees it.
struct FloorRow {
    std::string systemClass;  // 算出区分
    double lower = 0;         // 下階
    double upper = 0;         // 上階
};
// The row 1-5 holding the standard floor: F above ground, B below ground (exactly one of them set),
// the last matching row winning; 0 for no answer. The one rule of the stored lookup and the card's.
int kijunkaiRow(double aboveGround, double belowGround, const std::array<FloorRow, 5>& rows);

// A per-㎡ figure of the direct-method income card: the amount over 地積 half up to whole yen, 0 when
// 地積 is 0 (or the quotient is no number). Every per-㎡ value of the card's calculation and of its
// synchronisation takes this guard, the leasehold income per ㎡ as much as the land's.
double PerSquareMetre(double amount, double area);

}  // namespace cases

namespace cases {

// The card's text boxes kept in fields of 直接法１ (the card fits its boxes to them).
const std::vector<TextBinding>& directMethodTextBindings();

}  // namespace cases

namespace Sou_jirei {

// Builds a direct-method file at the path when the prefix is "SO_S01", "CRD_S01", "KO_S01" or
// "CO_S01" (the flag is not used); any other prefix creates nothing. The caller's database is closed
// on return either way. Errors (the file exists, the folder cannot be written) reach the caller.
void CreateChokusetsuhouDatabase(const std::string& prefix, int flag, const std::string& path, dao::Database& db);
void CreateChokusetsuhouDatabase(const std::string& prefix, int flag, const std::string& path);
// The building step: the file with 直接法１-３ and their indexes, protected with the database password.
void BuildChokusetsuhouSchema(dao::Database& db, const std::string& path);

// The valuation file's settings the card's figures follow (values 31-35, 58 and 59 of its SO_SET01),
// read in one opening into the record's leaseYieldManual, investmentRule and buildingTaxRule. A
// settings file that cannot be read throws: figures worked out without its rules are no case's.
void ReadDirectMethodRules(cases::DirectMethodValues& v);

// Loads onto Qv_SO_S01. mode: none or 0 the key in the key boxes, 1 the previous and 2 the next case
// of the kind (一般大規模区分: 0 一般, 1 大規模). Outside batch runs the card's case is saved first
// (unless NoSaveBeforeLoadS01 is 1) and the key is taken from the key boxes. rentalNotice tells how a
// linked rental case that is gone is reported: -1 naming it, 0 once (then set to 1), 1 silently.
// A file that cannot be read (the cases or the file's settings, read first) is reported naming it,
// with the card, its key boxes and the key it saves under as they were.
void LoadS01(std::optional<int> mode, int kind, int& rentalNotice);
// Saves the card under CurrentCaseS01 into the valuation file's Qv_SO_S01.MDB (CurrentMdbPath in
// batch runs), creating it when missing, in one transaction; `ask` given: msg1 before an overwrite.
cases::SaveResult SaveS01(std::optional<int> ask = std::nullopt);
// Empties the card (not its key boxes) for the kind.
void ClearS01Card(int kind);
// Copies the source case's rows under CurrentCaseS01 in the open database (地域地区２ left empty);
// nothing for an empty source name. False, with nothing copied, when the rows of the new key exist.
bool CopyS01Case(dao::Database& db, const std::string& sourceName, double sourceNumber);

// The breakdown row 1-5 of the stored case that holds its standard floor; 0 for a missing file or
// case or an unclear floor. Sets KijunkaiRowS01.
int FindKijunkaiRow(const std::string& caseName, double caseNumber);
// The same rule on the card's grid and its floor boxes ImN_S01_2(44) / (45); sets KijunkaiRowS01.
int FindKijunkaiRowOnCard();

}  // namespace Sou_jirei
