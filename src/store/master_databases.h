// Creators of the master, prefecture-master and standard-sentence databases kept outside the
// valuation files. These files never carry the database password. Each creator builds the file
// completely or not at all and leaves it closed.
#pragma once

#include <string>

namespace KELMAR {

// Masters of the master folder, layouts 1, 2, 3, 5 and 6 ("内容" is always 255 characters; `length` is
// not used). Any other layout creates nothing and gives false.
bool CreateMasterDatabase(int layout, int length, const std::string& path);

// Per-prefecture masters of the case-master folder, table "マスタ", layouts 1-5; `length` sizes "内容"
// in layouts 1, 3, 4 and 5 (1-255, else error 3259). Any other layout creates nothing and gives false.
bool CreatePrefectureMasterDatabase(int layout, int length, const std::string& path);

// A standard-sentence database (table "文章", "IDX1" on "タイトル", "IDX2" on "行番号", "タイトル").
void CreateSentenceDatabase(const std::string& path);

}  // namespace KELMAR
