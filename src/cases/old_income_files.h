// The old-format income case files SO_S01.MDB - SO_S04.MDB (direct-method and indirect-method cases
// of general and large-factory land). They are no longer edited: no card belongs to them and their
// load and save move nothing, but a valuation file may hold them and readers still read them. The
// oldest, SO_S01.MDB, is still created for the income check before the general report is printed.
#pragma once

#include <string>

#include "store/layouts.h"

namespace cases {

// 主テーブル of old-format kind 1-4 (SO_S01 .. SO_S04).
store::TableLayout oldIncomeMainTable(int kind);
// The whole file of kind 1-4: 主テーブル and the five value tables; protected.
store::DatabaseLayout oldIncomeDatabase(int kind);
// Which old format the database at the path has (1-4, by the fields of its 主テーブル); 0 when it is
// none of them or cannot be read.
int oldIncomeKindOf(const std::string& path);

}  // namespace cases

namespace Sou_jirei {

// Creates "SO_S01.MDB" at the path (which must not exist); errors reach the caller.
void CreateS01Database(const std::string& path);

// The old kinds' load and save move nothing: their cases are not carried into backups, exchanges or
// restores. They answer false so that a tool can tell the user which cases it left out instead of
// reporting them as done.
bool LoadOldS01(const std::string& caseName, double caseNumber, const std::string& path, bool ask);
bool LoadOldS02(const std::string& caseName, double caseNumber, const std::string& path, bool ask);
bool LoadOldS03(const std::string& caseName, double caseNumber, const std::string& path, bool ask);
bool LoadOldS04(const std::string& caseName, double caseNumber, const std::string& path, bool ask);
bool SaveOldS01(const std::string& caseName, double caseNumber);
bool SaveOldS02(const std::string& caseName, double caseNumber);
bool SaveOldS03(const std::string& caseName, double caseNumber);
bool SaveOldS04(const std::string& caseName, double caseNumber);

}  // namespace Sou_jirei
