// The few database services the masters use, in one place: opening, creating with the store's
// creators, and finding master files whatever the letter case of their names.
#pragma once

#include <string>

namespace dao {
class Database;
}

namespace masters {

// A folder and a file name joined with one separator.
std::string joinPath(const std::string& folder, const std::string& name);

// What a path names when its file name is compared without regard to letter case in every part
// (mst_kan/mst_003_40.MDB = MST_KAN/MST_003_40.MDB); empty only where nothing stands there. A folder
// in a master's place is found too: opened, it is said as what it is, never taken for no master.
std::string findFile(const std::string& path);
bool fileExists(const std::string& path);

// Creates the folder (and its parents) when missing; throws std::runtime_error when it cannot.
void ensureFolder(const std::string& folder);

// Opens a master database (plain or protected); throws dao::DaoError.
dao::Database openMasterDatabase(const std::string& path);

// The store's creators: general master layouts (1 appraisers, 2 lined, 3 free-text, 5
// municipalities, 6 reading) and prefecture master layouts (1-5) with the text length.
void createMasterFile(int layout, const std::string& path);
void createPrefectureMasterFile(int layout, int length, const std::string& path);

}  // namespace masters
