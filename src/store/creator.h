// The one creator of every database the store lays out (store/layouts.h).
//
// A new file never appears half-built: the database is built under a temporary name in the target
// folder and renamed to its own name only when every table and index is in place, so a failure
// part-way (disk full, a refused step) leaves no file that later counts as existing.
#pragma once

#include <string>
#include <vector>

#include "platform/dao/database.h"
#include "store/layouts.h"

namespace store {

// A layout's table as the database layer defines it (every text field allows the empty text).
dao::TableDef tableDef(const TableLayout& table);
// Records in the folder's "KelmarLock.Ini" that the database carries the password, so the folder's
// protection pass leaves it alone.
void stampProtected(const std::string& path);

// Appends the tables to an open database, fields in their order, each with its indexes.
void createTables(dao::Database& db, const std::vector<TableLayout>& tables);
void createTable(dao::Database& db, const TableLayout& table);

// Creates the database file at `path` with the layout's tables. An existing file is refused with
// error 3204 and left untouched; a missing folder gives 3044. Protected layouts are created encrypted
// with the database password and stamped in the folder's "KelmarLock.Ini". Returns the new database
// open when the layout keeps it open, else a closed Database.
dao::Database createDatabase(const std::string& path, const DatabaseLayout& layout);

// The case files' value tables ((フォーム名, コントロール番号, 値), or (頁番号, 値番号, 値) beside a
// 管理１ key) carry an index "<table>_値検索" on those fields, so that the pick lists of the values in
// use read only their own rows. Every database created here gets it; lacksValueLookupIndexes tells
// whether an older file still needs it and makeValueLookupIndexes makes what is missing (a large
// file takes some seconds). The index is SQLite's own, kept by every later write, and not one of
// the table's Jet indexes.
bool lacksValueLookupIndexes(dao::Database& db);
void makeValueLookupIndexes(dao::Database& db);

// The rule of every user of a valuation-file database: create it with its layout when the file is
// missing, then work on it open.
dao::Database openOrCreate(const std::string& path, const DatabaseLayout& layout);

// The folder of the open valuation file (ValuationRootFolder + file number as "0000") and a file in it.
std::string valuationFileFolder();
std::string valuationFilePath(const std::string& fileName);

}  // namespace store
