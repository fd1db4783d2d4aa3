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

// The creator of each page file by its own name; each is CreatePageDatabase of its page.
dao::Database CreateSO03Database(const std::string& path);
dao::Database CreateSO04Database(const std::string& path);
dao::Database CreateSO05Database(const std::string& path);
dao::Database CreateSO06Database(const std::string& path);
dao::Database CreateSO07Database(const std::string& path);
dao::Database CreateSO08Database(const std::string& path);
dao::Database CreateSO09Database(const std::string& path);
dao::Database CreateSO10Database(const std::string& path);
dao::Database CreateSO11Database(const std::string& path);
dao::Database CreateSO12Database(const std::string& path);
dao::Database CreateSO13Database(const std::string& path);
dao::Database CreateSO14Database(const std::string& path);
dao::Database CreateSO15Database(const std::string& path);
dao::Database CreateSO16Database(const std::string& path);
dao::Database CreateSO17Database(const std::string& path);
dao::Database CreateSO18Database(const std::string& path);
dao::Database CreateSO19Database(const std::string& path);
dao::Database CreateSO20Database(const std::string& path);
dao::Database CreateSO21Database(const std::string& path);
dao::Database CreateSO22Database(const std::string& path);
dao::Database CreateSO23Database(const std::string& path);
dao::Database CreateSO24Database(const std::string& path);
dao::Database CreateSO25Database(const std::string& path);
dao::Database CreateSO26Database(const std::string& path);
dao::Database CreateSO27Database(const std::string& path);
dao::Database CreateSO28Database(const std::string& path);
dao::Database CreateSO29Database(const std::string& path);
dao::Database CreateSO30Database(const std::string& path);
dao::Database CreateSO31Database(const std::string& path);
dao::Database CreateSO32Database(const std::string& path);
dao::Database CreateSO33Database(const std::string& path);
dao::Database CreateSO34Database(const std::string& path);
dao::Database CreateSO35Database(const std::string& path);
dao::Database CreateSO36Database(const std::string& path);
dao::Database CreateSO37Database(const std::string& path);
dao::Database CreateSO38Database(const std::string& path);
dao::Database CreateSO39Database(const std::string& path);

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
// The creator of each document file by its own name; each is CreateDocumentDatabase of its document
// (CreateOpt02Database also serves SO_OPT_022 and SO_OPT_023, which share its layout).
dao::Database CreateOpt01Database(const std::string& path);
dao::Database CreateOpt02Database(const std::string& path);
dao::Database CreateOpt03Database(const std::string& path);
dao::Database CreateOpt04Database(const std::string& path);
dao::Database CreateOpt05Database(const std::string& path);
dao::Database CreateOpt06Database(const std::string& path);
dao::Database CreateOpt07Database(const std::string& path);
dao::Database CreateOpt08Database(const std::string& path);
dao::Database CreateOpt09Database(const std::string& path);
dao::Database CreateOpt11Database(const std::string& path);
dao::Database CreateOpt12Database(const std::string& path);
dao::Database CreateOpt13Database(const std::string& path);
// SO_OPT_11_H.MDB, closed when it returns.
void CreateOpt11HDatabase(const std::string& path);
// The document's database in the open valuation file, created when missing.
dao::Database OpenOrCreateDocumentDatabase(const std::string& documentName);

}  // namespace SOU_SOUZO
