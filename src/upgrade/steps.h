// The upgrade steps as they run inside one folder's work (upgrade/folder_work.h); the named entries
// of data_upgrades.h run them alone.
#pragma once

#include <string>

namespace upgrade {

class FolderWork;

// Layout steps of the data-folder pass.
void rebuildFileLayout(FolderWork& w, const std::string& fileName, const std::string& threshold);
void addSettingsTextTable(FolderWork& w);
void addDevelopmentPrintLocation(FolderWork& w, const std::string& threshold);
// The rebuild list: threshold of a file name (upper case), empty when the file is not in it.
std::string rebuildThreshold(const std::string& upperName);

// The case files' value index (store::makeValueLookupIndexes), made once where it is missing.
void valueLookupIndexes(FolderWork& w);

// Content steps.
enum class LandStep { SO05Rate, SO19Rate, SO15Memo, SO16Memo, SOH1Memo };
void landValueStep(FolderWork& w, LandStep step, const std::string& threshold);
void sedimentDisasterText(FolderWork& w, bool checkStamp);
void gasValues(FolderWork& w, const std::string& fileName, bool checkStamp);
void rentalUtilityValues(FolderWork& w);
void comparisonDatabases(FolderWork& w, bool exchangeSet, bool checkStamp);
void buildingCoverageTerms(FolderWork& w, const std::string& fileName, const std::string& threshold, bool checkStamp);

// Case-store conversions.
void directMethodCases(FolderWork& w, bool largeFactory, const std::string& threshold);

// Tax-office documents. With `rebuild` the combined document there is built again in its place
// (the one replaced going to the trash once the work stands); true when one was built.
bool taxOfficeDocuments(FolderWork& w, bool force, bool rebuild = false);

// Factor-item tables.
void convertYou3ToYou4(FolderWork& w);
void factorItemFlags(FolderWork& w, const std::string& fileName, const std::string& stamp);

}  // namespace upgrade
