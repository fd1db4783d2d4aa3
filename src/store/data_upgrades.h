// Data-version upgrades of the shared data folders, run at every start.
#pragma once

#include <string>

namespace KELMAR {

// Prefecture master databases of the folder (empty = the master folder) to the current layout; -1 done, 0 on error.
int UpgradeMasterDatabases(const std::string& folder);
// Case master databases of the folder (empty = the case-master folder); -1 done, 0 on error.
int UpgradeCaseMasterDatabases(const std::string& folder);
// Sentence databases: the field 行番号 and the index IDX2 on table 文章.
void UpgradeSentenceDatabases();
// Comparison-table databases of the folder to the current layout.
void UpgradeComparisonDatabases(const std::string& folder, int kind, int flag);
// The factor items of the base folder's SO_YOU_4.MDB to the current item set, once.
void UpgradeBaseFactorTables();
// Every database of valuation file n to the current version, each step guarded by its stamp.
void UpgradeDataFolder(int fileNumber);

}  // namespace KELMAR
