// The appraisal workbook import (SO_IMP_XLS): the state of a run, the cell reading and conversion
// rules R1-R11, the store routines that upsert page, card and flat value rows, and the master
// lookups. The page writers (writers.h) read their items through these and store under the run's
// target standard land.
//
//   xls_import::ImportRun& r = xls_import::run();
//   r.sheet = ...; r.target = "住-1"; r.landKind = 1;
//   xls_import::WriteSO01("S-1-1");
//
// During a wizard run every database a writer opens stays open in one transaction until the
// workbook is done (ImportRun::holding), so a workbook is stored whole or not at all.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "output/mdu_output.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"

namespace xls_import {

struct ImportRun {
    MduOutput::Worksheet sheet;  // the worksheet a writer reads
    std::string target;          // 標準地番号 every writer stores under
    int landKind = 0;            // 宅地区分 of the grid row
    double SurveyBaseCoverageRatio = 0;
    double SurveyBaseFloorAreaRatio = 0;
    std::string priceEra;  // price-time era name and year of the workbook's cover sheet
    double priceYear = 0;
    // True during a run of the wizard (BeginRun to EndRun): every database a writer opens stays
    // open in one transaction for the whole run, and each workbook's writes in a savepoint of it, so
    // a workbook that fails is undone alone and the run is committed once, at its end.
    bool holding = false;
    struct OpenDatabase {
        dao::Database db;
        bool inWorkbook = false;  // the savepoint of the current workbook is open
    };
    std::map<std::string, OpenDatabase> databases;  // by upper-case file name
    // Databases the current workbook created (removed again when it fails).
    std::vector<std::string> created;
    // When set, every item read is noted as "section<TAB>item" (the layout-file check).
    std::set<std::string>* reads = nullptr;

    void BeginRun();
    // Keeps the workbook's writes (its savepoints released into the run's transactions).
    void WorkbookDone();
    // Undoes the workbook's writes and removes the databases it created.
    void WorkbookFailed();
    // Commits the run and closes its databases; on failure nothing of the run stays.
    void EndRun();
    // Rolls the whole run back and closes its databases.
    void AbortRun();

    // The valuation file's folder, without a trailing separator.
    std::string folder() const;
    // The path of `fileName` in the valuation file (found whatever its letter case).
    std::string path(const std::string& fileName) const;
    bool exists(const std::string& fileName) const;
    // A new workbook: base ratios 0, price era today's, price year 0.
    void resetWorkbook();
};

ImportRun& run();
void resetRun();

// ---- Reading (R1, R2) ----
// The mapped cell of the run's sheet as text; empty for a missing key, a range of several cells or
// any failure. Numbers come back in their shortest plain form, dates as yyyy/mm/dd.
std::string cell(const std::string& item);
// The mapped check box of the run's sheet is on.
bool check(const std::string& item);

// ---- Conversions ----
double R3(const std::string& text);                                 // leading number
std::string R4(const std::string& text, const char* pattern);       // PRINT_V7.FormatNumber
double R4n(const std::string& text, const char* pattern);           // R3 of R4
std::string R6(const std::string& text);                            // "元" -> "1"
std::string R7(const std::string& text);                            // empty era -> today's era name
std::string TodayEraName();
// Two 30-byte fields: the first, and the second when the text is longer than 30 bytes.
std::pair<std::string, std::optional<std::string>> R8(const std::string& text);
// Split at single blanks: the first part, and the second when there are two or more.
std::pair<std::string, std::optional<std::string>> R9(const std::string& text);
int R10(const std::string& text);
std::string KeepDigits(const std::string& text);                    // R11
// A trimmed "／" reads as empty.
std::string slash(const std::string& text);
std::string trim(const std::string& text);
// A number a card value takes: a number text (thousands separators allowed) as its number, any
// other text its leading number, empty 0.
double cardNumber(const std::string& text);
// Every occurrence of `mark` removed.
std::string removeAll(std::string text, const std::string& mark);
// A number as the shortest text that reads back as it.
std::string numberText(double value);
// The chosen workbook kind is 【正式版】計算式無し (ExcelOutputKind 2).
bool formal();
// Slot n of the open file's settings (Set01Options).
double option(int slot);

// ---- Store routines ----
// A value table of an open database: each write is one keyed update, or an insert when no row has
// the key (the key fields of the table's IDX1, in their order), through statements prepared once.
struct ValueTable {
    dao::Database* db = nullptr;
    std::string name;
    bool isOpen() const { return db && db->isOpen(); }
    void Close() { db = nullptr; }
};
ValueTable valueTable(dao::Database& db, const std::string& name);

// Page value or grid table; an empty number keys (頁番号, 値番号) (the title page); a row or
// column other than 0 keys the grid row, `valueNo` serving as SS番号.
void PutPageNumber(ValueTable& rs, const std::string& no, double page, double valueNo, const std::string& value,
                   double row = 0, double col = 0);
void PutPageNumber(ValueTable& rs, const std::string& no, double page, double valueNo, double value,
                   double row = 0, double col = 0);
void PutPageText(ValueTable& rs, const std::string& no, double page, double valueNo, const std::string& value);
double GetPageNumber(ValueTable& rs, const std::string& no, double page, double valueNo, double row = 0,
                     double col = 0);
// A field of the case master row (管理名, 管理番号): text fields take the text, others R3.
void PutCaseField(dao::Recordset& rs, const std::string& name, double number, const std::string& field,
                  const std::string& value);
// Card value rows (管理名, 管理番号, フォーム名, コントロール番号 [, 行番号, 列番号]).
void PutCardNumber(ValueTable& rs, const std::string& name, double number, const std::string& form, double control,
                   const std::string& value, double row = 0, double col = 0);
void PutCardNumber(ValueTable& rs, const std::string& name, double number, const std::string& form, double control,
                   double value, double row = 0, double col = 0);
void PutCardText(ValueTable& rs, const std::string& name, double number, const std::string& form, double control,
                 const std::string& value, double row = 0, double col = 0);
// Flat case value rows (管理１, 管理２, 頁番号, 値番号).
void PutFlatNumber(ValueTable& rs, const std::string& name, double number, double page, double valueNo,
                   const std::string& value);
void PutFlatNumber(ValueTable& rs, const std::string& name, double number, double page, double valueNo,
                   double value);

// ---- Lookups ----
bool MasterHasValue(const std::string& path, int kind, const std::string& text);
std::string FindCodeInText(const std::string& path, int kind, const std::string& text);
std::string FindMasterEntryInText(int master, const std::string& text);

// ---- A page database opened for one writer ----
// Creates the file with its creator when missing, opens the four page tables (and the grid table
// when asked), seeks the target in 主テーブル and adds (numbered or not) or edits its row.
struct PageDb {
    PageDb(const std::string& pageName, bool numbered, bool withGrid = false);
    ~PageDb();
    PageDb(const PageDb&) = delete;
    PageDb& operator=(const PageDb&) = delete;
    // Number, text and memo rows of 頁番号 1 under the target.
    void num(double valueNo, const std::string& value) { PutPageNumber(real, no, 1, valueNo, value); }
    void num(double valueNo, double value) { PutPageNumber(real, no, 1, valueNo, value); }
    void text(double valueNo, const std::string& value) { PutPageText(this->txt, no, 1, valueNo, value); }
    void memo(double valueNo, const std::string& value) { PutPageText(mem, no, 1, valueNo, value); }
    // Saves the 主テーブル row and closes the database.
    void save();

    std::string no;
    dao::Database& db;
    dao::Recordset main;
    ValueTable real, txt, mem, grid;
};

// The largest 整理番号 of a 主テーブル plus 1 (1 for none).
double nextSequenceNumber(dao::Database& db);
// Creates the database `fileName` ("SO_03.MDB", "SO_T01.MDB", "Qv_SO_S01.MDB" ...) at `path` with
// the creator of its store.
void createDatabase(const std::string& fileName, const std::string& path);
// The valuation file's database `fileName` (at ImportRun::path), created first when missing, with a
// transaction begun; finish() commits it and closes the database (a database closed without it
// keeps nothing of that writer).
dao::Database& openOrCreate(const std::string& fileName);
void finish(dao::Database& db);

}  // namespace xls_import
