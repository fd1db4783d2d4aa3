// The settings database "SO_SET01.MDB" of a valuation file: its creation, completion, the three
// built-in default sets, and the load into core::fileSettings() (option slots, texts, rounding rules)
// and the comparison-table set in force. Also the default office codes of the program's Kelmar.ini.
#pragma once

#include <string>
#include <vector>

#include "platform/dao/database.h"
#include "store/settings_defaults.h"

namespace SOU_SOUZO {

// The open valuation file's settings database.
std::string SettingsPath();

// Creates the settings database with its four tables, protected; handed back open.
dao::Database CreateSettingsDatabase(const std::string& path);
// Appends one of "実数テーブル", "文字テーブル", "SS文字テーブル", "SS数値テーブル"; other names do nothing.
void CreateSettingsTable(dao::Database& db, const std::string& tableName);
// Appends "SS文字テーブル" and "SS数値テーブル" when missing.
void AddMissingSettingsGridTables(dao::Database& db);
// Appends any of the four tables that is missing (older files lack "文字テーブル" too).
void AddMissingSettingsTables(dao::Database& db);

// Writes one default set into an open settings database (every option value 0-88, the 18 price-kind
// flags and both rounding grids), in one transaction.
void WriteDefaultSettings(dao::Database& db, const SettingsStyle& style, double prefectureCode);

// The default settings shipped with the program (the land-price publication set), as the initial
// settings of the master folder: a plain database that leaves the 基準地番号 group unchosen, so a
// file made from it takes the mark of its installation's prefecture when it is loaded.
void CreateSettingsTemplate(const std::string& path);

// Loads the settings of `path` (empty: the open file's). A missing file is created with the defaults
// of `style`; with forceDefaults the defaults overwrite the file's values. The globals are reset
// before the load, so nothing of a previously loaded file survives a missing row.
void LoadFileSettings(bool forceDefaults, const std::string& path, const SettingsStyle& style);

// Rounding rules from the open file's settings database (built-in defaults where rows are missing).
void LoadRoundingSettings();
void ResetRoundingRules();

// Stores 38 = 1, 39 = 0, 80 = 1, 81 = 0 in the open file's settings: the groups
// "評価書の取引時点及び地価変動率の和暦" and "借地権-鑑定評価額-個性率の内訳欄" are fixed by the tax
// office's forms. Set01Options is not touched for them, so a load keeps the values it read until the
// next load. The group "基準地番号" (14-17) gets the mark of the default prefecture when none of its
// choices is stored (a file made from the shipped default settings); a stored choice is kept.
// Nothing happens without a settings database.
void ForceFixedSettings();

// Default prefecture and appraiser from the program folder's Kelmar.ini (keys with the empty name of
// sections "KenCode", "KenName", "HyoukainCode", "HyoukainName") into core::openFile().
void LoadDefaultOfficeCodes();

// The prefecture code in force ("KenCode" of Kelmar.ini, as the file-selection window keeps it).
double CurrentPrefectureCode();

}  // namespace SOU_SOUZO

namespace KELMAR {

// Value n of the open file's settings ("実数テーブル" row (1, n)), read afresh; 0 when missing.
double GetSet01Value(int n);
// Several values of the same table with one opening of the file (0 for each one missing).
std::vector<double> GetSet01Values(const std::vector<int>& numbers);

}  // namespace KELMAR
