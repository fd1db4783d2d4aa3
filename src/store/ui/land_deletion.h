// Removing standard lands from every database of the open valuation file: the registry, the report
// pages, the survey sheets, the factor-breakdown rows, the printed page numbers, the tax-office
// documents and the tool database; on request also the direct-method income masters the lands
// adopted (deleted through the case store). The lands are those marked in column 1 of a list grid,
// their numbers in column 3.
//
// DeleteLandFromAllFiles is one unit: every database changes in a private copy (core::FileWorkSet)
// and the copies take the files' places together, so the file is changed everywhere or nowhere.
// A master that a land left unmarked still adopts is kept, and the question names those lands.
#pragma once

#include <string>
#include <vector>

namespace dao {
class Database;
}
namespace forms {
class Grid;
}

namespace SOU_SOUZO {

// Asks, deletes and reports; true when the deletion ran, false when nothing was marked, the user
// cancelled or it failed (nothing changed then).
bool DeleteLandFromAllFiles(forms::Grid& grid);

// Deletes the marked lands from one database of the open file, in one transaction; key mode 0 =
// 標準地番号, 2 = the SO_HOSEI rule (管理番号 = the land and 事例種類 = "SO_02"). False when the database
// is missing.
bool DeleteLandFromDatabase(forms::Grid& grid, const std::string& databaseName, int keyMode);

// Deletes, for each marked land that adopted a direct-method master (reader 0: SO_04, 1: SO_18),
// that master's rows from one master database of the open file. Only the kind
// "(新書式)純収益算定・直接法" is handled. False when the database is missing.
bool DeleteAdoptedDirectMasters(forms::Grid& grid, const std::string& databaseName, const std::string& caseKind,
                                int reader);

// The direct-method master a land adopted in SO_04.MDB / SO_18.MDB (算定方法 = 1): its name (text
// value 1) and number (number value 1 of page 1). False when the land does not use the method.
bool ReadDirectMethodOfSO04(std::string& masterName, double& masterNumber, const std::string& landNumber);
bool ReadDirectMethodOfSO18(std::string& masterName, double& masterNumber, const std::string& landNumber);

// The databases a land is deleted from, in order, with their key mode.
struct LandDatabase {
    std::string name;  // without ".MDB"
    int keyMode;
};
const std::vector<LandDatabase>& LandDatabases();

// The rows of the lands in one open database (every user table that has the key fields).
void DeleteLandRows(dao::Database& db, const std::vector<std::string>& lands, int keyMode);

}  // namespace SOU_SOUZO
