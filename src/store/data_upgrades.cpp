#include "store/data_upgrades.h"

namespace KELMAR {

// Layout steps arrive with the data-version upgrade work; a folder created by this version is current.
int UpgradeMasterDatabases(const std::string&) { return -1; }

// Layout steps arrive with the data-version upgrade work; a folder created by this version is current.
int UpgradeCaseMasterDatabases(const std::string&) { return -1; }

// Layout steps arrive with the data-version upgrade work; sentence databases are created current.
void UpgradeSentenceDatabases() {}

// Layout steps arrive with the data-version upgrade work; comparison tables are created current.
void UpgradeComparisonDatabases(const std::string&, int, int) {}

// Item updates arrive with the data-version upgrade work; base factor tables are created current.
void UpgradeBaseFactorTables() {}

// Layout steps arrive with the data-version upgrade work; a valuation file created by this version is current.
void UpgradeDataFolder(int) {}

}  // namespace KELMAR
