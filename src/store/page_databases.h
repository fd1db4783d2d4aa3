// Creators of the page databases, the registry and the tax-office document databases of a valuation
// file. Each refuses an existing file (error 3204), builds the file completely or not at all, gives
// it the database password, and hands the new database back open.
#pragma once

#include <string>

#include "platform/dao/database.h"
#include "store/layouts.h"

namespace SOU_SOUZO {

// Builds the five land-keyed value tables in an open database; a table only when its switch is 1.
void CreateValueTables(dao::Database& db, int withReal = 1, int withText = 1, int withMemo = 1,
                       int withGridReal = 1, int withGridText = 1);

// The page databases: one creator per head-table variant; the page name ("SO_03", "SO_H1",
// "SO_TOOL_01") picks the variant. An unknown page name is refused (error 3265).
dao::Database CreatePageDatabase(store::PageVariant variant, const std::string& path);
dao::Database CreatePageDatabase(const std::string& pageName, const std::string& path);
dao::Database CreateSurveySheetDatabase(const std::string& path);
dao::Database CreateTool01Database(const std::string& path);

// Path of a page's database in the open valuation file ("SO_03" -> <file folder>/SO_03.MDB).
std::string PageDatabasePath(const std::string& pageName);
// The opening rule of every user of a page database: create it when missing, else open it.
dao::Database OpenOrCreatePageDatabase(const std::string& pageName);

// The standard-land registry SO_02.MDB.
dao::Database CreateSO02Database(const std::string& path);

// The seven page-keyed value tables of the tax-office documents.
void CreateDocumentValueTables(dao::Database& db);
// A tax-office document database by its window name ("SO_OPT_01" ... "SO_OPT_13", "SO_OPT_022",
// "SO_OPT_023"); unknown names are refused (error 3265). SO_OPT_11_H comes back closed.
dao::Database CreateDocumentDatabase(const std::string& documentName, const std::string& path);
// SO_OPT_11_H.MDB, closed when it returns.
void CreateOpt11HDatabase(const std::string& path);
// The document's database in the open valuation file, created when missing.
dao::Database OpenOrCreateDocumentDatabase(const std::string& documentName);

}  // namespace SOU_SOUZO
