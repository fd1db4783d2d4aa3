#include "upgrade/data_upgrades.h"

namespace KELMAR {

int UpgradeMasterDatabases(const std::string&) { return -1; }

int UpgradeCaseMasterDatabases(const std::string&) { return -1; }

void UpgradeSentenceDatabases() {}

int UpgradeBaseFactorTables() { return 0; }

}  // namespace KELMAR
