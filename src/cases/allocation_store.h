// Where an allocation-method sheet (cases/allocation_sheet.h) is kept: its rows in the card kind's
// "SO_T0n_DENTAKU.MDB", its text record inside valuation-file backups, the allocation master
// "更地等価格テンプレート.ini", the sheet templates, the calculation-condition defaults in Kelmar.ini
// and the row memos in "Qv_SO_T01_SAR.Ini". Text files are CP932 (they travel between installations).
//
//   cases::allocation::DATA_PUT(sheet, path, {"A", 1}, 11);   // after the case's own save
//   cases::allocation::DATA_GET(sheet, path, {"A", 1}, 11);   // false: no file, sheet unchanged
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cases/allocation_sheet.h"

namespace core {
class ClsTextFile;
}
namespace dao {
class Database;
}

namespace cases::allocation {

struct SheetKey {
    std::string name;    // 管理名 (番号1)
    double number = 0;   // 管理番号 (番号2)
};

// The sheet's database file of a card kind (1-3) in the open valuation file's folder.
std::string AllocationDatabasePath(int kind);
// ZpfGetJireiKubunNo: 11, 12, 13 for the owner forms "SO_T01_1", "SO_T02_1", "SO_T03_1", else 0.
int ZpfGetJireiKubunNo(const std::string& ownerFormName);

// PUT_DENTAKU: one value by the placement rule of the control name and cell type (column and row
// for grid cells); false when the rule stores nothing.
bool PUT_DENTAKU(dao::Database& db, const std::string& item, const SheetKey& key, double kind,
                 const std::string& control, double index, int col, int row, const std::string& cellType,
                 const std::string& value);
// GET_DENTAKU: the stored value as text, nullopt when no row matches or the rule stores nothing.
std::optional<std::string> GET_DENTAKU(dao::Database& db, const std::string& item, const SheetKey& key, double kind,
                                       const std::string& control, double index, int col, int row,
                                       const std::string& cellType);

// DATA_PUT: the whole sheet under the key (the file created when missing), in one transaction.
// Nothing is stored for an empty key with kind 0.
void DATA_PUT(const Sheet& s, const std::string& path, const SheetKey& key, int kind);
// DATA_GET: the stored sheet of the key; false (sheet unchanged) when the file is missing. With
// allColumns (DATA_GET_KAN) cells of every column are taken, else columns 1 to 4.
bool DATA_GET(Sheet& s, const std::string& path, const SheetKey& key, int kind, bool allColumns = false);

// SAVE_SO_DENTAKU_TXT: one record of the sheet into an open backup file (current layout).
bool SAVE_SO_DENTAKU_TXT(const Sheet& s, const SheetKey& key, core::ClsTextFile& file);
// LOAD_SO_DENTAKU_TXT: one record into the sheet. The record is read whole first: a record that
// is cut short, of another layout or not CP932 leaves the sheet as it was, throws
// forms::NumberedError with a Japanese message.
void LOAD_SO_DENTAKU_TXT(Sheet& s, const std::string& szVer, core::ClsTextFile& file, bool bTextCell);
// One record of the layout before "SO2020" (files of that layout are only read), read whole first.
void LOAD_OLD_DENTAKU_TXT(Sheet& s, core::ClsTextFile& file);

// ---- the era table ----

struct EraEntry {
    std::string name;  // 内容
    int code = 0;      // コード: the Western year before the era's first year
};
// LoadEraTable: 内容 and コード of table マスタ in "MST_001.MDB" of the case-master folder (コード > 0,
// in コード order); empty when the file is missing or cannot be read.
std::vector<EraEntry> LoadEraTable();
// The base year of an era name in such a table, searched from its last entry backwards; 0 when absent.
EraBase EraTableLookup(std::vector<EraEntry> table);

// ---- the allocation master ----

struct Master {
    std::array<MasterGroup, kMasterGroups> groups{};
    std::string option36 = "建物現価率と同じ";  // row 36's selection, one for the whole master
};
// "<root>/Template/HAI/更地等価格テンプレート.ini"; the folder is created when missing.
std::string MasterFilePath();
// The master's defaults: Ｗ, ＬＳ, Ｓ, ＲＣ, ＳＲＣ in groups 1-5, tax 10 in every group.
Master DefaultMaster();
// The key of a kept row in the file (row 36 takes the selection after its title).
std::string MasterKey(const MasterRow& r, const std::string& option36);
// Reads the file into the master; false when the file is missing (master unchanged). A file that
// is not CP932 text throws forms::NumberedError, the master unchanged.
bool ReadMaster(const std::string& path, Master& m);
// The name of a structure given twice, or nullopt when none is.
std::optional<std::string> DuplicateStructure(const Master& m);
// Writes the master (throws forms::NumberedError on a duplicate structure or a failed write).
void WriteMaster(const std::string& path, const Master& m);
// Checks that a file can stand as the master (CP932 text); throws forms::NumberedError otherwise.
void CheckMasterFile(const std::string& path);
// The structure names of sections "1" to "10" (non-empty, in section order).
std::vector<std::string> MasterStructures(const std::string& path);
// LoadHaiMaster: the entry of a structure into the sheet's rows; false when the file or the
// structure is missing (nothing changed).
bool HasMasterStructure(const std::string& path, const std::string& structure);
bool LoadHaiMaster(Sheet& s, const std::string& path, const std::string& structure);

// ---- the sheet's templates, defaults and memos ----

// "Template\SAR" (first formula) or "Template\SOU" (second) under the program folder.
std::string TemplateFolder(Formula f);
// "更地等価格テンプレート.ini", then "...1.ini" up to 1000: the first name free in the folder.
std::string FirstFreeTemplateName(const std::string& folder);
void SaveSheetTemplate(const Sheet& s, const std::string& path);
// Throws forms::NumberedError for a file that is not CP932 text (sheet unchanged).
void LoadSheetTemplate(Sheet& s, const std::string& path);

// 計算条件規定値: Kelmar.ini section "Qv_SO_T01_SAR".
void SaveCalcConditions(const Sheet& s);
void LoadCalcConditions(Sheet& s);

// Column 8 in "Qv_SO_T01_SAR.Ini" of the program folder (Memo01..Memo49, line breaks as ##RETURN##).
std::string MemoFilePath();
void SaveMemos(const Sheet& s);
void LoadMemos(Sheet& s);

}  // namespace cases::allocation
