// The layouts of every database the store creates, kept as data: one table of layouts, one creator
// (store/creator.h) that builds any of them. Names are the file format and stay exactly as written.
#pragma once

#include <string>
#include <vector>

namespace store {

enum class FieldKind { Text, Memo, Integer, Long, Double };

struct FieldLayout {
    std::string name;
    FieldKind kind = FieldKind::Double;
    int size = 0;                // Text only: length in characters
    std::string defaultValue;    // empty: none ("0" on the settings grids and page numbers)
};

struct IndexLayout {
    std::string name;            // "IDX1", "IDX2"
    std::vector<std::string> fields;
    bool primary = true;
    bool unique = true;
};

struct TableLayout {
    std::string name;
    std::vector<FieldLayout> fields;
    std::vector<IndexLayout> indexes;
};

// A whole database: its tables in creation order, whether the file carries the database password,
// and whether the creator hands the new database back open (the others close it).
struct DatabaseLayout {
    std::string name;
    std::vector<TableLayout> tables;
    bool protect = true;
    bool keepOpen = false;
};

// Field shorthands used by the layout tables.
FieldLayout Txt(std::string name, int size);
FieldLayout Memo(std::string name);
FieldLayout Dbl(std::string name, std::string defaultValue = {});
FieldLayout Int(std::string name);
FieldLayout Lng(std::string name);
IndexLayout Primary(std::vector<std::string> fields, std::string name = "IDX1");

// --- Value tables --------------------------------------------------------------------------

// The five land-keyed value tables of every page database (実数, 文字, メモ, SS実数, SS文字テーブル).
const std::vector<TableLayout>& valueTables();
// The seven page-keyed value tables of the tax-office documents that keep no land number.
const std::vector<TableLayout>& documentValueTables();
// The characters a text value of a page (文字テーブル.値) holds: what a box the page keeps there takes.
int pageTextValueLength();

// --- Page databases --------------------------------------------------------------------------

// Head-table variants of the page databases: A plain, B with 算定方法, C cost-method page with the
// 36 region fields, D survey sheets and the price list (no 整理番号).
enum class PageVariant { A, B, C, D };

TableLayout pageHeadTable(PageVariant variant);
DatabaseLayout pageDatabase(PageVariant variant);

// The variant of a page by its name ("SO_03", "SO_H1", "SO_TOOL_01"); false when the name is no page.
bool pageVariantOf(const std::string& pageName, PageVariant& variant);
// Every page name, in the order of the series tables.
const std::vector<std::string>& pageNames();

// --- Registry, documents -----------------------------------------------------------------------

DatabaseLayout registryDatabase();  // SO_02.MDB
DatabaseLayout titlePageDatabase();  // SO_01.MDB: one head row (頁番号 1) and the date numbers

// Tax-office documents by window name ("SO_OPT_01" ... "SO_OPT_13", "SO_OPT_022", "SO_OPT_023",
// "SO_OPT_11_H"); false for any other name.
bool documentDatabase(const std::string& documentName, DatabaseLayout& layout);
const std::vector<std::string>& documentNames();

// --- Settings, file list, menu ---------------------------------------------------------------

// One of the four tables of SO_SET01.MDB by name; false for any other name.
bool settingsTable(const std::string& tableName, TableLayout& table);
DatabaseLayout settingsDatabase();

// "SO_FILE" or "SO_MENU1"; false for any other name.
bool fileListDatabase(const std::string& layoutName, DatabaseLayout& layout);

// --- Masters and sentences (never protected) ----------------------------------------------------

bool masterDatabase(int layout, DatabaseLayout& out);
bool prefectureMasterDatabase(int layout, int length, DatabaseLayout& out);
DatabaseLayout sentenceDatabase();

// --- Auxiliary databases of the valuation file --------------------------------------------------

DatabaseLayout cardDatabase();              // SO_T0n_DENTAKU.MDB
DatabaseLayout timeAdjustmentDatabase();    // SO_JITEN.MDB
DatabaseLayout rentTableDatabase();         // SO_CHIN3.MDB (with "kihon_r")
DatabaseLayout incomeSummaryDatabase();     // SO_TOOL_02.MDB
// "SO_HOSEI", "SO_S01_H" or "Qv_SO_S01_H"; false for any other name.
bool factorBreakdownDatabase(const std::string& name, DatabaseLayout& out);
DatabaseLayout drawingDatabase();           // SO_MAP.MDB
DatabaseLayout pageNumberDatabase();        // SO_Page.MDB

}  // namespace store
