// The case masters 8 to 89 of the case-master folder (mst_008.MDB ... mst_089.MDB, table マスタ):
// sorted sets of distinct texts that the case cards pick from; masters 21 to 26 keep the reading
// of each text (内容２) and are listed by it. The catalogue is part of the program.
// Every routine opens its file for one operation and closes it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "masters/general_masters.h"

namespace masters {

struct CaseMasterRow {
    int row;                 // catalogue row = master number - 7
    std::string_view name;   // 項目 (empty on the unused rows 77 to 79)
    int bytes;               // Byte: length of 内容 and of the entry box, in Shift-JIS bytes
    int column3;             // the catalogue's unnamed third column ("1" on some rows; nothing reads it)
    int kana;                // カナ: 1 when the master keeps readings
    bool listed;             // offered in the maintenance screen's catalogue
};

inline constexpr int kFirstCaseMaster = 8;
inline constexpr int kLastCaseMaster = 89;
inline constexpr int kCaseMasterRows = kLastCaseMaster - kFirstCaseMaster + 1;  // 82

// All 82 catalogue rows, in row order.
std::span<const CaseMasterRow> CaseMasterCatalogue();
// The row of master n (8-89), or nullptr.
const CaseMasterRow* caseMasterRow(int n);
// True for the reading masters 21 to 26.
bool isReadingCaseMaster(int n);

// "mst_" + n as "000" + ".MDB" in the case-master folder (an existing file of another letter
// case is found); the shipped base copy of the same name in the program folder's KIHON/MST_KAN.
std::string caseMasterPath(int n);
std::string caseMasterBaseCopyPath(int n);

// INIT_MST: a new case master at the path, table マスタ with 内容 (Text of the length, primary
// index IDX1) and, for kind 6, 内容２ (Text 100) for the reading. Kinds 4 and 6 only.
void INIT_MST(int kind, int length, const std::string& path);

// The folder and master n's file exist afterwards; answers the master's length.
int ensureCaseMaster(int n);

// The entries: reading masters by 内容２ then 内容 (entries without a reading first), the others by
// 内容. fromBaseCopy reads the shipped copy; throws std::runtime_error when it is missing.
std::vector<MasterEntry> readCaseMaster(int n, bool fromBaseCopy = false);

// Adds the text, or replaces the reading of the entry that has it. A blank text stores nothing.
// Throws TextTooLong before anything is stored when the text or reading is too long.
void putCaseMasterText(int n, const std::string& text, const std::string& reading = {});

// Deletes the entries with these texts; answers the texts found and deleted.
std::vector<std::string> deleteCaseMasterTexts(int n, const std::vector<std::string>& texts);

}  // namespace masters
