// The prefecture-specific masters of the case-master folder: era names (1) and prefectures (2)
// once per installation, municipalities (3), appraisers (4), subcommittees (5) and land-number
// labels (6, 7) once per prefecture. All have one table マスタ keyed by IDX1.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace masters {

struct PrefectureMasterRow {
    int number;             // master number 1-7
    std::string_view name;  // 項目
    int bytes;              // length of 内容
    int layout;             // layout of the prefecture-master creator
    bool perPrefecture;     // the file name carries the prefecture code
    int gridRows;           // rows of the maintenance grid (more when the file holds more records)
    bool listed;            // offered in the maintenance screen's master list
};

std::span<const PrefectureMasterRow> PrefectureMasterCatalogue();
const PrefectureMasterRow* prefectureMasterRow(int number);

// "mst_002.MDB", "mst_003_40.MDB" in the case-master folder (matched without regard to case
// when the file exists with another spelling).
std::string prefectureMasterPath(int number, int prefectureCode = 0);

// Creates the file of a prefecture master when missing (the folder too) and answers its path.
// The prefecture master (2) is created holding the 47 prefectures, row n = code n.
std::string ensurePrefectureMaster(int number, int prefectureCode = 0);

// Creates the prefecture master filled with the 47 prefectures when it is missing; an existing
// one is kept as its user made it. Answers the number of rows added.
int seedPrefectureMaster();

// The maintenance grid of a prefecture master: row i (from 1) is element i - 1, each holding the
// texts of the grid's columns from column 1 in order:
//   1, 2, 5: コード (empty for 0), 内容
//   3:       コード, 内容, 印刷内容, 標準地番号, 基準地番号
//   4:       コード, 評価員, TEL, 住所, 自宅住所, 鑑定士名カナ, 都道府県コード, 分科会コード, FAX
//   6, 7:    内容
using MasterGrid = std::vector<std::vector<std::string>>;

// Number of grid columns of a master.
int prefectureMasterColumns(int number);

// The file as the grid shows it: gridRows rows at least, more when the file holds more records;
// rows 1, 2, 3, 5, 6, 7 by 行番号 (records numbered beyond the rows are not shown), appraisers
// (4) one after another, those with code 0 left out. Throws dao::DaoError when it cannot be read.
MasterGrid readPrefectureMasterGrid(int number, const std::string& path);

// A save the rows do not allow: the message to show and the grid row it is about.
class GridRefused : public std::runtime_error {
public:
    GridRefused(const std::string& message, int row) : std::runtime_error(message), row_(row) {}
    int row() const { return row_; }

private:
    int row_;
};

// Checks the rows before a save: appraisers need a code on every row that holds anything and
// distinct codes. Throws GridRefused.
void checkPrefectureMasterGrid(int number, const MasterGrid& rows);

// Writes the rows in one transaction, so a failure leaves the file as it was: records 1 to
// rows.size() mirror the rows (records numbered beyond are left alone); the appraiser file holds
// exactly the rows with a code. Checks first (GridRefused) unless `check` is false (an import,
// where appraiser rows without a code are passed over and of two rows with one code the later
// wins); database errors reach the caller.
void writePrefectureMasterGrid(int number, const std::string& path, const MasterGrid& rows, bool check = true);

}  // namespace masters
