// The register of the users' own points (stations, bus stops, facilities) beside the location
// services: one database per kind in the DATA folder of the point tool's folder, table "マスタ".
//
//   "駅" PM_001.MDB, "バス停" PM_002.MDB, "公共施設" PM_003.MDB,
//   "商業施設", "圏域の中心", "幹線道路", "空港" PM_004.MDB (大分類 keeps them apart), "その他" PM_005.MDB
//
// Every operation opens the file (with the database password) and closes it again. Texts reach
// the queries as bound values.
#pragma once

#include <string>
#include <vector>

namespace mduPointMap {

struct LocalPoint {
    double code = 0;         // F_CODE; 0 for a point not stored yet
    std::string kind;        // 大分類
    std::string category;    // 小分類 (the line of a station)
    std::string name;        // 内容
    std::string name2;       // 内容2 (北口, 上り ...)
    std::string address;     // 所在
    double latitude = 0, longitude = 0;
    double prefectureCode = 0, cityCode = 0;
};

// The file of a kind ("" for a kind without one), and its path under the point tool's folder
// ("" when the folder or the file is empty).
std::string PointDatabaseFile(const std::string& kind);
std::string PointDatabasePath(const std::string& toolFolder, const std::string& kind);

// Creates the database with its table and both indexes when it is missing; true when it exists
// afterwards. The file is protected with the database password.
bool CreatePointDatabase(const std::string& path);
// A point of the kind with the same codes, category, name and second name, other than `excludedCode`
// (0: none). False for a missing file. Throws on a database error.
bool PointExists(const std::string& path, const LocalPoint& p, double excludedCode);
// The largest code + 1; 1 for a missing file, an empty table or an error.
double NextPointCode(const std::string& path);
// Deletes the point; true without change for code 0 or a missing file. False on an error.
bool DeletePoint(const std::string& path, double code);
// Writes the point under its code (a new code when 0, written back into `p`): added with 行番号 0,
// or the stored row changed. Names of prefecture and city from the masters. False on an error.
bool SavePoint(const std::string& path, LocalPoint& p);

// The points with a name inside the box (bounds included), in 行番号 order; limited to one
// prefecture and city when `prefectureCode` and `cityCode` are given (not 0). A missing file gives
// none. Throws on a database error.
std::vector<LocalPoint> PointsInBox(const std::string& path, double south, double north, double west, double east,
                                    double prefectureCode = 0, double cityCode = 0);
// Every point with a name of one prefecture and city, in 行番号 order.
std::vector<LocalPoint> PointsOfCity(const std::string& path, double prefectureCode, double cityCode);

}  // namespace mduPointMap
