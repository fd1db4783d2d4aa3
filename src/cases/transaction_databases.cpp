#include "cases/transaction_databases.h"

#include "cases/case_layouts.h"
#include "store/creator.h"

namespace Sou_jirei {

void CreateT01Database(const std::string& path) { store::createDatabase(path, cases::transactionDatabase(1)); }
void CreateT02Database(const std::string& path) { store::createDatabase(path, cases::transactionDatabase(2)); }
void CreateT03Database(const std::string& path) { store::createDatabase(path, cases::transactionDatabase(3)); }

}  // namespace Sou_jirei
