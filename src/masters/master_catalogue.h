// The catalogue of the 136 general masters of the master folder: name, text length in
// Shift-JIS bytes, number of lines of a lined master, and whether a reading is kept.
// It is part of the program, not of any data file; everything that needs a master's
// layout or length reads it from here.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace masters {

struct MasterCatalogueRow {
    int number;              // master number = row number, 1-136
    std::string_view name;   // 項目
    int bytes;               // Byte: text length in Shift-JIS bytes (0 for master 1)
    int lines;               // 行数: lines of a lined master, 0 otherwise
    int kana;                // カナ: 1 when the master keeps a reading
};

// The layouts of a master's table 主テーブル, numbered as the creators take them.
enum class MasterLayout : int {
    Appraisers = 1,  // master 1, MST_001.MDB
    Lined = 2,       // 行番号, 内容
    FreeText = 3,    // 内容
    Reading = 6,     // 内容, 内容２
};

constexpr int kMasterCount = 136;

// All 136 rows, in master-number order.
std::span<const MasterCatalogueRow> MasterCatalogue();

// The row of a master number, or nullptr outside 1-136.
const MasterCatalogueRow* catalogueRow(int number);

// The layout a master is created with: lined when it has lines, else reading when it keeps
// a reading, else free-text; master 1 is the appraiser register.
MasterLayout layoutOf(int number);

// True for the masters that keep a reading and are listed by it (カナ = 1).
bool isReadingMaster(int number);

// The file name of a general master: "MST_" + number as "000" + ".MDB" (more digits when
// the number has more).
std::string masterFileName(int number);

// The full path of a general master in the master folder.
std::string masterPath(int number);

}  // namespace masters

namespace SOU_SOUZO {

// True for the masters listed by their reading (内容２ then 内容) instead of in index order: the
// catalogue's rows that keep a reading.
bool IsReadingSortedMaster(int masterNumber);

}  // namespace SOU_SOUZO
