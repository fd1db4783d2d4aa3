// The prefecture-specific masters of the case-master folder: era names (1) and prefectures (2)
// once per installation, municipalities (3), appraisers (4), subcommittees (5) and land-number
// labels (6, 7) once per prefecture. All have one table マスタ keyed by IDX1.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace masters {

struct PrefectureMasterRow {
    int number;             // master number 1-7
    std::string_view name;  // 項目
    int bytes;              // length of 内容
    int layout;             // layout of the prefecture-master creator
    bool perPrefecture;     // the file name carries the prefecture code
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

// The file whose name marks it as a prefecture master ("mst_002.MDB", "MST_004_13.MDB") is created
// when missing; answers false for a path of any other name or folder.
bool ensurePrefectureMasterFile(const std::string& path);

}  // namespace masters
