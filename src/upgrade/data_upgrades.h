// Data-version upgrades: the valuation-file folders, the base-data folder, the masters and the
// sentences brought to the current layouts and contents, each step once per file by its stamp in
// the folder's "SouzoFile.ini". Every entry changes its folder all or nothing (upgrade/folder_work.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace dao { class Database; }

namespace KELMAR {

// Prefecture master databases of the folder (empty = the master folder) to the current layout; -1 done, 0 on error.
int UpgradeMasterDatabases(const std::string& folder);
// Case master databases of the folder (empty = the case-master folder); -1 done, 0 on error.
int UpgradeCaseMasterDatabases(const std::string& folder);
// One master / case master into its current layout, its rows kept (stamped after).
void UpgradeMasterFile(int masterNumber, const std::string& fileName, const std::string& threshold,
                       const std::string& folder);
void UpgradeCaseMasterFile(int caseMasterNumber, const std::string& fileName, const std::string& threshold,
                           const std::string& folder);
// Every row of the source database's user tables into the same-named tables of the target, by field name.
void CopyTableRows(const std::string& targetPath, const std::string& sourcePath);
// Sentence databases: the field 行番号 and the index IDX2 on table 文章.
void UpgradeSentenceDatabases();
void AddSentenceLineNumbers();
// Comparison-table databases of the folder: kind -1 the exchange set, else a file or base folder;
// flag -1 consults the stamps.
void UpgradeComparisonDatabases(const std::string& folder, int kind, int flag);
void RenameBuildingCoverageTerms(const std::string& folder, const std::string& fileName, const std::string& threshold,
                                 int checkStamp);
// The factor items of the base folder's SO_YOU_4.MDB: the flag 精通者項目, once; gives 0.
int UpgradeBaseFactorTables();
// SO_YOU_4.MDB made from the folder's older SO_YOU_3.MDB, once (empty folder: the base-data folder).
void ConvertYou3ToYou4(const std::string& folder);
// The field 精通者項目 added to サブテーブル1 of the file when missing, the expert-opinion items marked.
void UpgradeFactorItemFlags(const std::string& folder, const std::string& fileName, const std::string& stamp);
// Every database of valuation file n to the current version, each step guarded by its stamp. False
// (after saying so) when the folder was written by a later version: it is left untouched, and the
// caller neither opens nor writes it.
bool UpgradeDataFolder(int fileNumber);

// The steps of the data-folder pass, each alone on the folder (each changes it all or nothing).
void RebuildFileLayout(int fileNumber, const std::string& fileName, const std::string& threshold);
void AddSettingsTextTable(const std::string& folder);
void AddDevelopmentPrintLocation(const std::string& folder, int fileNumber, const std::string& threshold);
void UpgradeSO05Rate(const std::string& folder, int fileNumber, const std::string& threshold);
void UpgradeSO19Rate(const std::string& folder, int fileNumber, const std::string& threshold);
void JoinSO15Memo(const std::string& folder, int fileNumber, const std::string& threshold);
void JoinSO16Memo(const std::string& folder, int fileNumber, const std::string& threshold);
void JoinSOH1Memo(const std::string& folder, int fileNumber, const std::string& threshold);
void UpgradeSedimentDisasterText(const std::string& folder, int checkStamp);
void UpgradeGasValues(const std::string& folder, const std::string& fileName, int checkStamp);
int UpgradeRentalUtilityValues(const std::string& folder);
void ConvertDirectMethodCases(const std::string& folder, int fileNumber, const std::string& threshold);
void ConvertLargeDirectMethodCases(const std::string& folder, int fileNumber, const std::string& threshold);
void UpgradeTaxOfficeDocuments(int fileNumber, int force);
// 旧データコンバート: the combined document of valuation file n built again from the older documents,
// whatever their stamps, in place of the one there: the new one stands whole and read back before
// the one it replaces goes to the trash, with the settings it carries over, as one change of the
// folder; a start after a kill finishes or undoes it and says so. False when nothing was replaced:
// a failure is said (the folder as it was), and `why` tells a conversion that made nothing.
bool RebuildTaxOfficeDocuments(int fileNumber, std::string* why = nullptr);
// Fields appended to 主テーブル of an open database when no field of that name exists: SO_OPT_03's
// 鑑定評価員名 and 欄外記載事項; the price-kind and condition fields; 番号.
void AddOpt03Fields(dao::Database& db);
void AddPriceKindFields(dao::Database& db);
void AddNumberField(dao::Database& db);

}  // namespace KELMAR

namespace upgrade {

// What a data-folder pass did, for the screens and the tests.
struct FolderUpgradeResult {
    bool refused = false;                 // a stamp of a later program version: nothing touched
    bool failed = false;                  // the folder is as it was before the pass
    bool changed = false;                 // something was upgraded
    std::string message;                  // Japanese, naming the file, when refused or failed
    std::vector<std::string> damaged;     // files left as they were because they cannot be read
    std::vector<std::string> cuts;        // values shortened to fit today's fields (file, case, field)
};

// The pass over one valuation-file folder. progress(step, done, total) is called before each step.
FolderUpgradeResult UpgradeValuationFolder(
    const std::string& folder, int fileNumber,
    const std::function<void(const std::string& step, int done, int total)>& progress = {});

// The message a refused, failed or partly damaged pass shows (empty when there is nothing to say).
std::string ResultMessage(const FolderUpgradeResult& result);

}  // namespace upgrade
